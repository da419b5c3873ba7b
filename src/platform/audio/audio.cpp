/*
 * Resolves sound names to files and plays them through the output held by the current engine
 * context, which starts as the silent recorder. A source keeps the number of the voice its last
 * Play started, and Stop, Update and isPlaying act on that voice alone. Sounds started by
 * PlayOneShot are not tracked.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/assets.h"

namespace zw {

static const Registration<AudioSource> regAudioSource{"AudioSource"};

namespace {
// Where one context's sound goes.
struct AudioState {
    std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
};
AudioState& audio() { return Engine::current().state<AudioState>(); }
}  // namespace

AudioClipRef loadAudioClip(const std::string& name) {
    Engine& e = Engine::current();
    auto& cache = e.state<AssetCache<AudioClipRef>>().entries(e);
    // A hit may be null: names with no file are cached too, so a miss is not looked up on disk
    // again.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    AudioClipRef result;
    // The first match wins: with both x.wav and x.ogg present, x.wav is used.
    for (const char* ext : {".wav", ".ogg", ".mp3"}) {  // .mp3: the web build's clips
        std::string full = assetPath(name + ext);
        std::error_code ec;
        if (!full.empty() && std::filesystem::is_regular_file(full, ec)) {
            result = std::make_shared<AudioClip>(AudioClip{name, full});
            break;
        }
    }
    cache[name] = result;
    return result;
}

bool FieldTraits<AudioClipRef>::read(const Json& v, AudioClipRef& out, LoadContext& ctx) {
    return readAssetName(v, out, ctx, "sound", loadAudioClip);
}

int NullAudioOutput::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    played.push_back({clip.name, volume, pitch, loop});
    int v = next_++;
    // Only looping voices are remembered, so a one-time sound counts as finished at once.
    if (loop) looping_.push_back(v);
    return v;
}
void NullAudioOutput::stop(int voice) { std::erase(looping_, voice); }
bool NullAudioOutput::isPlaying(int voice) const {
    return std::find(looping_.begin(), looping_.end(), voice) != looping_.end();
}

AudioOutput& audioOutput() { return *audio().output; }
void setAudioOutput(std::unique_ptr<AudioOutput> out) {
    audio().output = out ? std::move(out) : std::make_unique<NullAudioOutput>();
}
// The context keeps ownership; the pointer dies when setAudioOutput replaces the output.
NullAudioOutput* recordingAudio() { return dynamic_cast<NullAudioOutput*>(audio().output.get()); }

void AudioSource::describe(TypeBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Volume and pitch changes reach the sound that plays.
    if (voice_ && (sentVolume_ != effectiveVolume() || sentPitch_ != pitch)) {
        sentVolume_ = effectiveVolume();
        sentPitch_ = pitch;
        audioOutput().setParams(voice_, sentVolume_, sentPitch_);
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    // Ends the previous voice first, even when there is no clip to start.
    Stop();
    if (!clip) return;
    sentVolume_ = effectiveVolume();
    sentPitch_ = pitch;
    voice_ = audioOutput().play(*clip, sentVolume_, sentPitch_, loop);
}

void AudioSource::Stop() {
    if (voice_) audioOutput().stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(AudioClipRef c, float volumeScale) {
    if (!c) return;
    // The volume is fixed here: 0.5 scaled by 0.5 plays at 0.25, and later changes or Stop don't
    // reach it.
    audioOutput().play(*c, effectiveVolume() * volumeScale, pitch, false);
}

bool AudioSource::isPlaying() const { return voice_ && audioOutput().isPlaying(voice_); }

}  // namespace zw
