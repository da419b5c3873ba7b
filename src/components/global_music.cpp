/*
 * Keeps music objects from piling up across scenes. On waking, a component checks the objects with
 * its tag and destroys its own object if one of its kind has an instanceTime of 0 or below; one
 * that remains reaches Start, which keeps it through loads.
 */
#include "components/global_music.h"

#include "platform/core/engine.h"

namespace {
const zw::Registration<Owlery::OWLGlobalMusic> regOwl{"OWLGlobalMusic"};
const zw::Registration<Elkwood::ELKGlobalMusic> regElk{"ELKGlobalMusic"};
}  // namespace

void GlobalMusicBase::describe(zw::TypeBuilder<GlobalMusicBase>& b) {
    b.field("musicTag", &GlobalMusicBase::musicTag).field("instanceTime", &GlobalMusicBase::instanceTime);
}

void GlobalMusicBase::Awake() {
    std::vector<zw::GameObject*> all = engine().findAllWithTag(musicTag);
    if (all.size() < 2) return;
    for (zw::GameObject* o : all) {
        // Only music objects of this component's own kind take part; others are skipped.
        auto* music = static_cast<GlobalMusicBase*>(o->getComponent(typeInfo()));
        if (!music) continue;
        // The loop does not leave out this component's own object, so its own value counts as
        // well.
        if (music->instanceTime <= 0) {
            engine().destroy(gameObject());
            return;
        }
    }
}

void GlobalMusicBase::Start() { engine().keepOnLoad(gameObject()); }
