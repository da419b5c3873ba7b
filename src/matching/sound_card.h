#pragma once
// A sound card plays its clip through the one-shot sound component (ELKPlaySound) that every
// copy of the card template carries. These two calls reach it by its declared field and
// operation, so the board needs nothing of it beyond its name.
#include "platform/audio/audio.h"
#include "platform/core/object.h"

namespace Elkwood {

// The card's one-shot sound component, or null when the card has none.
zw::Component* soundCardComponent(const zw::GameObject& card);
// Sets the clip that the card plays. False when the card has no one-shot sound component.
bool setSoundCardClip(zw::GameObject& card, const zw::AudioClipRef& clip);
// Plays the card's own clip once on the tagged sound source. False without the component.
bool playSoundCard(zw::GameObject& card);

}  // namespace Elkwood
