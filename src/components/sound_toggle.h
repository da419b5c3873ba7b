#pragma once
// The sound toggle: a button icon that switches one audio source between an on and an off
// volume and keeps the choice in the persistent store across runs. The icon is drawn opaque
// when the sound is on and at half opacity otherwise, with its off mark (if any) shown.
//
// Both sides carry the same toggle; they differ only in the default tag of the controlled
// object ("GameController" on the quiz side, "Sound" on the matching side).
#include <string>

#include "platform/core/component.h"
#include "platform/core/task.h"

class SoundToggleBase : public zw::Component {
public:
    std::string soundObjectTag;
    zw::GameObject* soundObject = nullptr;  // whose audio source is controlled
    std::string playerPref = "SoundVolume";
    float currentState = 1;
    float volumeOn = 1;
    float volumeOff = 0;
    // Beyond the icon's opacity: an object (a stroke across the icon) shown exactly while the
    // sound is not on, so that the muted icon reads as muted without telling transparencies apart.
    zw::GameObject* offMark = nullptr;

    static void describe(zw::TypeBuilder<SoundToggleBase>& b);

    void Awake() override;
    void ToggleSound();
    // Stores and applies currentState without changing it.
    void SetSound();
    // Plays the controlled source from the beginning.
    void StartSound();

private:
    void findSoundObject();
    void showState();  // the icon's opacity and the off mark
    zw::Task showStateOnceStored();
};

namespace Owlery::Types {

class OWLToggleSound : public SoundToggleBase {
public:
    OWLToggleSound() { soundObjectTag = "GameController"; }
    static void describe(zw::TypeBuilder<OWLToggleSound>& b) { b.base<SoundToggleBase>(); }
};

}  // namespace Owlery::Types

namespace Elkwood {

class ELKToggleSound : public SoundToggleBase {
public:
    ELKToggleSound() { soundObjectTag = "Sound"; }
    static void describe(zw::TypeBuilder<ELKToggleSound>& b) { b.base<SoundToggleBase>(); }
};

}  // namespace Elkwood
