#pragma once
// Audio clips and sources. A source plays its clip from the start (looping if asked) and plays
// other clips once over what is playing; volume and pitch apply to everything it plays.
// The sound itself comes from the context's AudioOutput: the backend's device where it has one
// (the desktop window), else a recording null output (tests read what was played).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace zw {

struct AudioClip {
    std::string name;  // as referred to, e.g. "sounds/correct"
    std::string file;  // full file path (.wav, .ogg or .mp3)
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// assets/NAME.wav, .ogg or .mp3 (the web build's form); null when none exists. Cached in the context.
AudioClipRef loadAudioClip(const std::string& name);

template <>
struct FieldTraits<AudioClipRef> {
    static bool read(const Json& v, AudioClipRef& out, LoadContext& ctx);
    static Json write(const AudioClipRef& c) { return c ? Json(c->name) : Json(nullptr); }
    static void copy(AudioClipRef& d, const AudioClipRef& s, const CopyMap&) { d = s; }
};

// Where sound goes. Voices are numbered by the output; 0 means none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setParams(int voice, float volume, float pitch) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // Paused, nothing is heard and every voice keeps its place (and counts as playing), voices
    // started meanwhile too; unpaused, they all go on. The main loop pauses it while the game is
    // out of sight.
    virtual void setPaused(bool paused) = 0;
};

// Records every play; nothing is heard. The default output.
class NullAudioOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume, pitch;
        bool loop;
    };
    std::vector<Played> played;
    bool paused = false;
    int play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void setParams(int, float, float) override {}
    bool isPlaying(int voice) const override;
    void setPaused(bool p) override { paused = p; }

private:
    int next_ = 1;
    std::vector<int> looping_;
};

AudioOutput& audioOutput();
// Replaces the context's output (the main loop installs the backend's device). Null restores the recorder.
void setAudioOutput(std::unique_ptr<AudioOutput> out);
// The recording output when it is the current one, else null.
NullAudioOutput* recordingAudio();

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    static void describe(TypeBuilder<AudioSource>& b);

    void Awake() override;
    void Update() override;
    bool needsFrames() const override { return false; }  // passes on changes of volume and pitch
    void OnDisable() override;
    void OnDestroy() override;
    void Play();
    void Stop();
    void PlayOneShot(AudioClipRef c, float volumeScale = 1);
    bool isPlaying() const;

private:
    int voice_ = 0;
    float sentVolume_ = -1, sentPitch_ = -1;
    float effectiveVolume() const { return mute ? 0.0f : volume; }
};

}  // namespace zw
