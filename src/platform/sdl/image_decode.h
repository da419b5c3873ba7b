#pragma once
// A picture file decoded to pixels for the renderer. On a desktop it is decoded at once
// (image_decode_sdl.cpp, image_file.h); in a browser the browser's own decoder does (createImageBitmap,
// platform/browser/image_decode_browser.cpp), which takes a moment: until it has, the picture
// is pending and the renderer asks again in a later frame.
#include <string>

struct SDL_Surface;

namespace zw {

enum class ImageState { Ready, Pending, Failed };

// The picture's pixels when Ready (a surface the caller frees); null otherwise, with `error`
// saying why when it Failed.
SDL_Surface* decodeImage(const std::string& file, ImageState& state, std::string& error);

}  // namespace zw
