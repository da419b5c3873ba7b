/*
 * Freezes the game by setting the global time scale to 0 and later puts the remembered scale back.
 */
#include "menus/pause.h"

#include "platform/core/engine.h"

namespace Owlery {

namespace {
const zw::Registration<OWLPause> reg{"OWLPause"};
}

void OWLPause::describe(zw::TypeBuilder<OWLPause>& b) {
    b.field("prevTimeScale", &OWLPause::prevTimeScale).field("pauseOnStart", &OWLPause::pauseOnStart);
    b.op("Pause", &OWLPause::Pause).op("Resume", &OWLPause::Resume);
}

void OWLPause::Start() {
    if (pauseOnStart) Pause();
}

// Calls should alternate with Resume: a second Pause in a row remembers 0, and Resume then
// restores 0.
void OWLPause::Pause() {
    prevTimeScale = zw::Time::timeScale();
    zw::Time::setTimeScale(0);
}

void OWLPause::Resume() { zw::Time::setTimeScale(prevTimeScale); }

}  // namespace Owlery
