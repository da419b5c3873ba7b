#include <SDL_image.h>

#include "platform/sdl/image_decode.h"

namespace zw {

SDL_Surface* decodeImage(const std::string& file, ImageState& state, std::string& error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    state = s ? ImageState::Ready : ImageState::Failed;
    if (!s) error = IMG_GetError();
    return s;
}

}  // namespace zw
