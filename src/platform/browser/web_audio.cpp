// The browser's sound: an AudioOutput on the page's Web Audio (page/audio.js). The browser
// decodes the clips (decodeAudioData: the web build ships them as MP3, which every phone's
// browser decodes), so no decoder is linked into the module. A clip whose pack has not come
// yet (the start menu's music may come a moment after the menu) waits: a looping one starts
// when it is in and counts as playing meanwhile, a one-shot that is not there is left out.
#include <emscripten.h>

#include "platform/audio/audio.h"
#include "platform/sdl/sdl_backend.h"

// clang-format off
EM_JS(int, zw_audio_play, (const char* file, double volume, double pitch, int loop), {
    return zwAudio.play(UTF8ToString(file), volume, pitch, !!loop);
});
EM_JS(void, zw_audio_stop, (int voice), { zwAudio.stop(voice); });
EM_JS(void, zw_audio_set, (int voice, double volume, double pitch), { zwAudio.set(voice, volume, pitch); });
EM_JS(int, zw_audio_playing, (int voice), { return zwAudio.playing(voice) ? 1 : 0; });
EM_JS(void, zw_audio_pause, (int paused), { zwAudio.pause(!!paused); });
// clang-format on

namespace zw {

namespace {
class WebAudioOutput final : public AudioOutput {
public:
    int play(const AudioClip& clip, float volume, float pitch, bool loop) override {
        return zw_audio_play(clip.file.c_str(), volume, pitch, loop ? 1 : 0);
    }
    void stop(int voice) override { zw_audio_stop(voice); }
    void setParams(int voice, float volume, float pitch) override { zw_audio_set(voice, volume, pitch); }
    bool isPlaying(int voice) const override { return zw_audio_playing(voice) != 0; }
    void setPaused(bool paused) override { zw_audio_pause(paused ? 1 : 0); }
};
}  // namespace

std::unique_ptr<AudioOutput> SdlBackend::openAudio() { return std::make_unique<WebAudioOutput>(); }

}  // namespace zw
