#pragma once
// One-shot sounds played on a shared audio source found by tag, over what that source plays.
// The quiz side gives each play a random pitch, which stays on the shared source afterwards.
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"

class PlaySoundBase : public zw::Component {
public:
    zw::AudioClipRef sound;
    std::string soundSourceTag;
    bool playOnStart = true;

    static void describe(zw::TypeBuilder<PlaySoundBase>& b);

protected:
    // The audio source of the object tagged soundSourceTag at this moment, or null.
    zw::AudioSource* taggedSource() const;
    void playOnce(const zw::AudioClipRef& clip) const;
};

namespace Elkwood {

class ELKPlaySound : public PlaySoundBase {
public:
    ELKPlaySound() { soundSourceTag = "Sound"; }
    static void describe(zw::TypeBuilder<ELKPlaySound>& b);

    void Start() override;
    void PlaySound(zw::AudioClipRef clip);
    void PlaySoundCurrent();
};

}  // namespace Elkwood

namespace Owlery {

class OWLPlaySound : public PlaySoundBase {
public:
    zw::Vec2 pitchRange{0.9f, 1.1f};  // lowest, highest

    OWLPlaySound() { soundSourceTag = "GameController"; }
    static void describe(zw::TypeBuilder<OWLPlaySound>& b);

    void Start() override;
    void PlaySound();
};

}  // namespace Owlery
