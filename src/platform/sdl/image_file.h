#pragma once
// Image files to and from SDL surfaces. PNG, the game's own picture format, is read and written
// with libpng directly; any other format (a list's JPEG pictures) is read by SDL2_image, which
// is loaded when the first such file is read: a game that shows only PNGs never maps it and the
// codecs it pulls in (TIFF, WebP, JPEG, JBIG), and every start is spared their loading.
#include <string>

struct SDL_Surface;

namespace zw {

// The picture in `file` as a new surface (the caller frees it); null with `why` said when it
// cannot be read.
SDL_Surface* loadImageFile(const std::string& file, std::string& why);
// Writes an RGBA32 surface as a PNG file; false with `why` said when it cannot.
bool savePngFile(SDL_Surface* surface, const std::string& file, std::string& why);

}  // namespace zw
