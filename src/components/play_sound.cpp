/*
 * Finds an audio source by its tag at each play and lays a clip over it. Both kinds end in
 * playOnce, which does nothing when the tag, the clip or the source is missing. ELKPlaySound can
 * play a clip handed to it or its own sound; OWLPlaySound plays only its own and first changes the
 * pitch of the source.
 */
#include "components/play_sound.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {
const zw::Registration<Elkwood::ELKPlaySound> regElk{"ELKPlaySound"};
const zw::Registration<Owlery::OWLPlaySound> regOwl{"OWLPlaySound"};
}  // namespace

void PlaySoundBase::describe(zw::TypeBuilder<PlaySoundBase>& b) {
    b.field("sound", &PlaySoundBase::sound)
        .field("soundSourceTag", &PlaySoundBase::soundSourceTag)
        .field("playOnStart", &PlaySoundBase::playOnStart);
}

// Nothing is cached between calls, so no pointer is held to a source that may since have been
// destroyed, for instance by a scene load.
zw::AudioSource* PlaySoundBase::taggedSource() const {
    if (soundSourceTag.empty()) return nullptr;
    zw::GameObject* o = engine().findWithTag(soundSourceTag);
    return o ? o->getComponent<zw::AudioSource>() : nullptr;
}

void PlaySoundBase::playOnce(const zw::AudioClipRef& clip) const {
    if (soundSourceTag.empty() || !clip) return;
    if (auto* source = taggedSource()) source->PlayOneShot(clip);
}

namespace Elkwood {

void ELKPlaySound::describe(zw::TypeBuilder<ELKPlaySound>& b) {
    b.base<PlaySoundBase>();
    b.op("PlaySound", &ELKPlaySound::PlaySound).op("PlaySoundCurrent", &ELKPlaySound::PlaySoundCurrent);
}

void ELKPlaySound::Start() {
    if (playOnStart) PlaySound(sound);
}

void ELKPlaySound::PlaySound(zw::AudioClipRef clip) { playOnce(clip); }

void ELKPlaySound::PlaySoundCurrent() { playOnce(sound); }

}  // namespace Elkwood

namespace Owlery {

void OWLPlaySound::describe(zw::TypeBuilder<OWLPlaySound>& b) {
    b.base<PlaySoundBase>();
    b.field("pitchRange", &OWLPlaySound::pitchRange);
    b.op("PlaySound", &OWLPlaySound::PlaySound);
}

void OWLPlaySound::Start() {
    if (playOnStart) PlaySound();
}

void OWLPlaySound::PlaySound() {
    // The pitch is set on the shared source and left there for whatever it plays next.
    if (auto* source = taggedSource()) source->pitch = zw::Random::range(pitchRange.x, pitchRange.y);
    // This has to follow the pitch change, so that the clip starts at the new pitch. playOnce
    // looks the source up again by the same tag.
    playOnce(sound);
}

}  // namespace Owlery
