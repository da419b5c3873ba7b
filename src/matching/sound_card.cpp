/*
 * Finds a card's ELKPlaySound component through the type registry, then sets its clip or plays it,
 * so the three quoted names must match those that the component registers.
 */
#include "matching/sound_card.h"

#include "platform/core/log.h"

namespace Elkwood {

using namespace zw;

// Null also when no type of that name is registered.
Component* soundCardComponent(const GameObject& card) {
    const TypeInfo* type = findComponentType("ELKPlaySound");
    return type ? card.getComponent(*type) : nullptr;
}

bool setSoundCardClip(GameObject& card, const AudioClipRef& clip) {
    Component* c = soundCardComponent(card);
    if (!c) return false;
    const FieldInfo* field = c->typeInfo().field("sound");
    if (!field) return false;
    LoadContext ctx("sound card '" + card.name + "'");
    return field->read(static_cast<void*>(c), FieldTraits<AudioClipRef>::write(clip), ctx);
}

bool playSoundCard(GameObject& card) {
    Component* c = soundCardComponent(card);
    return c && c->call("PlaySoundCurrent");
}

}  // namespace Elkwood
