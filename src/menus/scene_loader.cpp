/*
 * Turns button presses into scene loads, restarts and opened URLs. LoadLevel, RestartLevel and
 * LoadURL go through press, which schedules the matching Execute step by name, and that step does
 * the work. StartGame skips the delay and the sound and messages the game controller directly.
 * Start must have looked up the tagged objects before a press can rely on them.
 */
#include "menus/scene_loader.h"

#include "components/alive.h"
#include "components/controller_helpers.h"
#include "platform/core/engine.h"
#include "platform/system.h"

namespace {
const zw::Registration<Owlery::OWLLoadLevel> regOwl{"OWLLoadLevel"};
const zw::Registration<Elkwood::ELKLoadLevel> regElk{"ELKLoadLevel"};
}  // namespace

void SceneLoaderBase::describe(zw::TypeBuilder<SceneLoaderBase>& b) {
    b.field("loadDelay", &SceneLoaderBase::loadDelay)
        .field("urlName", &SceneLoaderBase::urlName)
        .field("levelName", &SceneLoaderBase::levelName)
        .field("soundLoad", &SceneLoaderBase::soundLoad)
        .field("soundSourceTag", &SceneLoaderBase::soundSourceTag)
        .field("soundSource", &SceneLoaderBase::soundSource)
        .field("gameController", &SceneLoaderBase::gameController);
    // press names its delayed step by a string, so an Execute step renamed here has to be renamed
    // in the calls to press too.
    b.op("LoadLevel", &SceneLoaderBase::LoadLevel)
        .op("RestartLevel", &SceneLoaderBase::RestartLevel)
        .op("LoadURL", &SceneLoaderBase::LoadURL)
        .op("StartGame", &SceneLoaderBase::StartGame)
        .op("ExecuteLoadLevel", &SceneLoaderBase::ExecuteLoadLevel)
        .op("ExecuteRestartLevel", &SceneLoaderBase::ExecuteRestartLevel)
        .op("ExecuteLoadURL", &SceneLoaderBase::ExecuteLoadURL);
}

void SceneLoaderBase::Start() {
    // A tagged controller replaces the one set in the scene, which stays only when the tag finds
    // nothing. The sound source below works the other way round: the tag is tried only when no
    // live source is set.
    if (zw::GameObject* controller = engine().findWithTag("GameController")) gameController = controller;
    if (!alive(soundSource) && !soundSourceTag.empty())
        if (zw::GameObject* tagged = engine().findWithTag(soundSourceTag)) soundSource = tagged;
}

void SceneLoaderBase::press(const char* delayedStep) {
    // A press may come while the pause screen holds game time at 0; without this the next scene
    // would start frozen.
    zw::Time::setTimeScale(1);
    if (alive(soundSource)) playOneShot(soundSource, soundLoad);
    Invoke(delayedStep, loadDelay);
}

void SceneLoaderBase::LoadLevel() { press("ExecuteLoadLevel"); }
void SceneLoaderBase::RestartLevel() { press("ExecuteRestartLevel"); }
void SceneLoaderBase::LoadURL() { press("ExecuteLoadURL"); }

void SceneLoaderBase::StartGame() {
    if (alive(gameController)) zw::sendMessage(*gameController, "StartGame");
}

// The names are copied: a load outside a frame happens at once and frees this component.
void SceneLoaderBase::ExecuteLoadLevel() { engine().loadScene(std::string(levelName)); }
// One scene is loaded at a time, so the active scene and the loaded scene are the same.
void SceneLoaderBase::ExecuteRestartLevel() { engine().loadScene(std::string(engine().sceneName())); }
void SceneLoaderBase::ExecuteLoadURL() { zw::openURL(urlName); }

namespace Owlery {

void OWLLoadLevel::describe(zw::TypeBuilder<OWLLoadLevel>& b) {
    b.base<SceneLoaderBase>();
    b.op("ExitGame", &OWLLoadLevel::ExitGame);
}

void OWLLoadLevel::ExitGame() { zw::engine().quit(); }

}  // namespace Owlery
