/*
 * Decodes the picture within the call, so the state is Ready or Failed and never Pending.
 */
#include "platform/sdl/image_decode.h"
#include "platform/sdl/image_file.h"

namespace zw {

SDL_Surface* decodeImage(const std::string& file, ImageState& state, std::string& error) {
    SDL_Surface* s = loadImageFile(file, error);
    state = s ? ImageState::Ready : ImageState::Failed;
    return s;
}

}  // namespace zw
