#include "components/sound_toggle.h"

#include <algorithm>

#include "components/alive.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/store/store_wait.h"
#include "platform/ui/widgets.h"

namespace {
const zw::Registration<Owlery::Types::OWLToggleSound> regOwl{"OWLToggleSound"};
const zw::Registration<Elkwood::ELKToggleSound> regElk{"ELKToggleSound"};

zw::AudioSource* sourceOf(zw::GameObject* o) { return alive(o) ? o->getComponent<zw::AudioSource>() : nullptr; }
}  // namespace

void SoundToggleBase::describe(zw::TypeBuilder<SoundToggleBase>& b) {
    b.field("soundObjectTag", &SoundToggleBase::soundObjectTag)
        .field("soundObject", &SoundToggleBase::soundObject)
        .field("playerPref", &SoundToggleBase::playerPref)
        .field("currentState", &SoundToggleBase::currentState)
        .field("volumeOn", &SoundToggleBase::volumeOn)
        .field("volumeOff", &SoundToggleBase::volumeOff)
        .field("offMark", &SoundToggleBase::offMark);
    b.op("ToggleSound", &SoundToggleBase::ToggleSound)
        .op("SetSound", &SoundToggleBase::SetSound)
        .op("StartSound", &SoundToggleBase::StartSound);
}

// A dead object is dropped first so that the tag can find its successor; a live one is kept and
// the tag is not consulted.
void SoundToggleBase::findSoundObject() {
    if (!alive(soundObject)) soundObject = nullptr;
    if (!soundObject && !soundObjectTag.empty()) soundObject = engine().findWithTag(soundObjectTag);
}

void SoundToggleBase::Awake() {
    findSoundObject();
    float fallback = currentState;
    if (soundObject)
        if (auto* source = sourceOf(soundObject)) fallback = source->volume;
    // The stored volume is one the toggle or a sound source had: 0 to 1, or this toggle's own volumes.
    const zw::StoredRange volumes{std::min({0.0f, volumeOn, volumeOff}), std::max({1.0f, volumeOn, volumeOff})};
    currentState = zw::prefs().getFloat(playerPref, fallback, volumes);
    SetSound();
}

void SoundToggleBase::SetSound() {
    findSoundObject();
    zw::prefs().setFloat(playerPref, currentState);
    // The icon shows the setting once the store has kept it (at once with a file store, and when
    // the value was kept already); the sound follows it at once.
    StopAllCoroutines();
    if (zw::prefs().isCommitted(zw::prefs().lastWrite()) || !gameObject()->activeInHierarchy()) showState();
    else StartCoroutine(showStateOnceStored());
    if (auto* source = sourceOf(soundObject)) source->volume = currentState;
}

zw::Task SoundToggleBase::showStateOnceStored() {
    co_await zw::WaitUntilStored(zw::kStoreWaitSeconds);
    showState();
}

void SoundToggleBase::showState() {
    if (auto* icon = gameObject()->getComponent<zw::Image>()) {
        zw::Color c = icon->materialColor;
        c.a = currentState == volumeOn ? 1.0f : 0.5f;
        icon->color = c;
    }
    if (alive(offMark)) offMark->setActive(currentState != volumeOn);
    // A screen reader names the toggle by the state it is in.
    if (auto* button = gameObject()->getComponent<zw::Button>())
        button->accessibleName = currentState == volumeOn ? "音效：開" : "音效：關";
}

void SoundToggleBase::ToggleSound() {
    currentState = currentState == volumeOn ? volumeOff : volumeOn;
    SetSound();
}

void SoundToggleBase::StartSound() {
    if (auto* source = sourceOf(soundObject)) source->Play();
}
