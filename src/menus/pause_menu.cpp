#include "menus/pause_menu.h"

#include "components/alive.h"
#include "menus/back_to_start_menu.h"
#include "menus/pause.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace Owlery {

namespace {
const zw::Registration<OWLPauseMenu> reg{"OWLPauseMenu"};

bool backKeyReleased() { return zw::Input::GetKeyUp(zw::Key::Escape) || zw::Input::GetKeyUp(zw::Key::PadB); }

bool shown(const zw::GameObject* o) { return alive(o) && o->activeSelf(); }
}  // namespace

void OWLPauseMenu::describe(zw::TypeBuilder<OWLPauseMenu>& b) {
    b.field("pauseScreen", &OWLPauseMenu::pauseScreen)
        .field("firstButton", &OWLPauseMenu::firstButton)
        .field("reviewScreen", &OWLPauseMenu::reviewScreen)
        .field("gameControllerTag", &OWLPauseMenu::gameControllerTag);
    b.fills(kBackKeyRole);
    b.op("Open", &OWLPauseMenu::Open)
        .op("Continue", &OWLPauseMenu::Continue)
        .op("Restart", &OWLPauseMenu::Restart)
        .op("MainMenu", &OWLPauseMenu::MainMenu);
}

void OWLPauseMenu::Start() {
    if (pauseScreen) pauseScreen->setActive(false);
}

void OWLPauseMenu::Update() {
    // The game went out of sight (another app or tab, a minimised window): the pause opens, as
    // the back key would open it, and stays open when the game comes back.
    if (zw::Input::wentHidden()) {
        if (!isOpen() && !shown(reviewScreen)) open(false);
        return;
    }
    if (!backKeyReleased()) return;
    if (isOpen()) Continue();
    else if (shown(reviewScreen)) reviewScreen->setActive(false);
    else open(true);
}

bool OWLPauseMenu::isOpen() const { return shown(pauseScreen); }

OWLPause* OWLPauseMenu::pause() const { return gameObject()->getComponent<OWLPause>(); }

zw::GameObject* OWLPauseMenu::controllerObject() const {
    return gameControllerTag.empty() ? nullptr : engine().findWithTag(gameControllerTag);
}

OWLGameController* OWLPauseMenu::controller() const {
    zw::GameObject* o = controllerObject();
    return o ? o->getComponent<OWLGameController>() : nullptr;
}

void OWLPauseMenu::Open() { open(false); }

void OWLPauseMenu::open(bool byKey) {
    // Once open, a second pause would remember 0 as the time to go back to.
    if (isOpen() || !pauseScreen) return;
    OWLGameController* c = controller();
    if (OWLPause* p = pause()) p->Pause();
    if (c) c->isPaused = true;
    zw::EventSystem* events = zw::EventSystem::current();
    selectedBefore_ = events ? events->currentSelectedGameObject() : nullptr;
    pauseScreen->setActive(true);
    // Keys and gamepads get a button to start from; a finger gets no focus ring.
    const bool keys = byKey || (c && c->keyboardControls);
    if (events) events->SetSelectedGameObject(keys && alive(firstButton) ? firstButton : nullptr);
    // The game stands still here: as it is now is how it goes on, after a kill as well.
    if (c) c->SaveGame();
}

void OWLPauseMenu::Continue() {
    if (!isOpen()) return;
    pauseScreen->setActive(false);
    if (OWLPause* p = pause()) p->Resume();
    if (OWLGameController* c = controller()) c->isPaused = false;
    if (zw::EventSystem* events = zw::EventSystem::current())
        events->SetSelectedGameObject(alive(selectedBefore_) ? selectedBefore_ : nullptr);
}

void OWLPauseMenu::Restart() { leave("Restart"); }

void OWLPauseMenu::MainMenu() { leave("MainMenu"); }

void OWLPauseMenu::leave(const char* operation) {
    Continue();
    zw::Time::setTimeScale(1);
    if (zw::GameObject* target = controllerObject()) zw::sendMessage(*target, operation);
}

}  // namespace Owlery
