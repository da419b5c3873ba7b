#pragma once
// Sound on a real device: an AudioOutput on OpenAL Soft, clips decoded by libsndfile (WAV, OGG)
// into buffers that are kept for the run. Each play gets its own source (voice) with its own
// gain and pitch; finished one-shot voices are recycled. Pausing pauses the whole device
// (ALC_SOFT_pause_device, which OpenAL Soft and the browser's OpenAL both have; on the web it
// suspends the page's audio context).
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio.h"


namespace zw {

class OpenAlOutput final : public AudioOutput {
public:
    // Opens the default device; null (with a logged warning) when there is none.
    static std::unique_ptr<OpenAlOutput> open();
    ~OpenAlOutput() override;

    int play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void setParams(int voice, float volume, float pitch) override;
    bool isPlaying(int voice) const override;
    void setPaused(bool paused) override;

    // Buffers decoded so far (one per clip file).
    int bufferCount() const { return int(buffers_.size()); }
    int voiceCount() const { return int(voices_.size()); }

private:
    OpenAlOutput(void* device, void* context) : device_(device), context_(context) {}
    unsigned bufferFor(const std::string& file);  // 0 when the file cannot be decoded
    void recycleFinished();

    void* device_;   // ALCdevice*, kept opaque so that users need no OpenAL header
    void* context_;  // ALCcontext*
    std::map<std::string, unsigned> buffers_;
    std::map<int, unsigned> voices_;  // voice id -> source
    int nextVoice_ = 1;
};

}  // namespace zw
