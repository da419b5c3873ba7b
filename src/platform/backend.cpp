/*
 * Supplies the default for targets that do not override openAudio: no device.
 */
#include "platform/backend.h"

#include "platform/audio/audio.h"

namespace zw {

std::unique_ptr<AudioOutput> Backend::openAudio() { return nullptr; }

}  // namespace zw
