// Pictures in the browser: the page decodes them with the browser's own decoder
// (createImageBitmap, page/images.js), which takes a moment; the packs' pictures are decoded as
// soon as they come (the start pack's before the game starts), so a screen rarely waits a frame
// for one. No image decoder is linked into the module.
#include <emscripten.h>

#include <SDL.h>

#include "platform/sdl/image_decode.h"

// clang-format off
// 1: decoded, 0: decoding, -1: the file does not decode. Starts decoding a file not asked for yet.
EM_JS(int, zw_image_state, (const char* file), { return zwImages.state(UTF8ToString(file)); });
EM_JS(int, zw_image_width, (const char* file), { return zwImages.get(UTF8ToString(file)).width; });
EM_JS(int, zw_image_height, (const char* file), { return zwImages.get(UTF8ToString(file)).height; });
// Copies the decoded RGBA pixels into `out` and lets the page forget them.
EM_JS(void, zw_image_take, (const char* file, unsigned char* out), {
    const name = UTF8ToString(file);
    HEAPU8.set(zwImages.get(name).data, out);
    zwImages.forget(name);
});
// clang-format on

namespace zw {

SDL_Surface* decodeImage(const std::string& file, ImageState& state, std::string& error) {
    const int known = zw_image_state(file.c_str());
    if (known == 0) {
        state = ImageState::Pending;
        return nullptr;
    }
    if (known < 0) {
        state = ImageState::Failed;
        error = "the browser cannot decode it";
        return nullptr;
    }
    const int w = zw_image_width(file.c_str()), h = zw_image_height(file.c_str());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        state = ImageState::Failed;
        error = SDL_GetError();
        return nullptr;
    }
    // RGBA32 rows without padding (the pitch of 4-byte pixels is their width).
    zw_image_take(file.c_str(), static_cast<unsigned char*>(s->pixels));
    state = ImageState::Ready;
    return s;
}

}  // namespace zw
