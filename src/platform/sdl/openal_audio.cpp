/*
 * Each clip file is decoded once into an OpenAL buffer, and every play attaches that buffer to a
 * new source known to callers by an integer id. The later calls look the id up again and quietly
 * ignore one that has gone. A source that has played to its end stays in the voice map until the
 * next play sweeps it out. All of this works on the context that opening the device made current,
 * so the destructor takes things down in order: sources, buffers, context, device.
 */
#include "platform/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/sdl_backend.h"

namespace zw {

namespace {
// OpenAL refuses a pitch of 0; very low pitches are as good as silent anyway.
float safePitch(float p) { return std::clamp(p, 0.01f, 8.0f); }
// OpenAL rejects a negative gain and would leave the source at its old one. Gains above 1 pass
// through.
float safeGain(float v) { return std::max(v, 0.0f); }
}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        logWarning("No audio device could be opened; the game runs without sound");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("The audio device gives no context; the game runs without sound");
        // A context can exist and still fail to become current. It has to go before the device,
        // which does not close while it holds a context.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

OpenAlOutput::~OpenAlOutput() {
    // Sources go first because OpenAL will not delete a buffer that is still attached to one.
    for (auto& [id, src] : voices_) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    for (auto& [file, buf] : buffers_)
        if (buf) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlOutput::bufferFor(const std::string& file) {
    if (auto it = buffers_.find(file); it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        logWarning("Cannot read the sound " + file + ": " + sf_strerror(nullptr));
    } else if (info.channels < 1 || info.channels > 2 || info.frames <= 0) {
        logWarning("The sound " + file + " is neither mono nor stereo, or empty");
        sf_close(sf);
    } else {
        std::vector<short> samples(size_t(info.frames) * size_t(info.channels));
        // Fewer frames may arrive than the header promised, so the upload below is sized by what
        // was read: 1000 stereo frames are 2000 samples, or 4000 bytes.
        sf_count_t got = sf_readf_short(sf, samples.data(), info.frames);
        sf_close(sf);
        alGenBuffers(1, &buffer);
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     ALsizei(got * info.channels * ALsizei(sizeof(short))), info.samplerate);
        if (alGetError() != AL_NO_ERROR) {
            logWarning("The audio device refused the sound " + file);
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    // A failure is stored too, as 0, so a bad file is read and logged once and its later plays end
    // quietly.
    buffers_[file] = buffer;
    return buffer;
}

void OpenAlOutput::recycleFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        // A looping voice does not reach this state by itself; it stays until it is stopped.
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

int OpenAlOutput::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    // Sources are limited in number, so finished ones are given back before a new one is asked
    // for.
    recycleFinished();
    unsigned buffer = bufferFor(clip.file);
    if (!buffer) return 0;
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) {
        logWarning("No free audio voice for " + clip.name);
        return 0;
    }
    alSourcei(src, AL_BUFFER, ALint(buffer));
    alSourcef(src, AL_GAIN, safeGain(volume));
    alSourcef(src, AL_PITCH, safePitch(pitch));
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);  // no positional audio: every voice sits at the listener
    alSourcePlay(src);
    // Ids start at 1, which leaves 0 free to mean that nothing was started.
    int id = nextVoice_++;
    voices_[id] = src;
    return id;
}

void OpenAlOutput::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
}

void OpenAlOutput::setParams(int voice, float volume, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourcef(it->second, AL_GAIN, safeGain(volume));
    alSourcef(it->second, AL_PITCH, safePitch(pitch));
}

void OpenAlOutput::setPaused(bool paused) {
    auto* device = static_cast<ALCdevice*>(device_);
    using PauseFn = void (*)(ALCdevice*);
    // Without the extension the call does nothing and the voices play on.
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
    void* address = alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT");
    // The step through an integer avoids a direct cast from an object pointer to a function
    // pointer, which C++ does not guarantee.
    if (address) reinterpret_cast<PauseFn>(reinterpret_cast<std::uintptr_t>(address))(device);
}

bool OpenAlOutput::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// The window's sound is OpenAL's default device (in a browser, the page's Web Audio instead:
// platform/browser/web_audio.cpp).
std::unique_ptr<AudioOutput> SdlBackend::openAudio() { return OpenAlOutput::open(); }

}  // namespace zw
