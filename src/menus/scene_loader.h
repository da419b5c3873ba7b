#pragma once
// The scene loader that menu and game buttons are wired to. A press sets the time scale back
// to 1, plays the load sound and runs the load step by name after loadDelay seconds; each
// press schedules its own run. The Execute steps can also be wired directly to skip the delay.
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"

class SceneLoaderBase : public zw::Component {
public:
    float loadDelay = 1;
    std::string urlName;
    std::string levelName;
    zw::AudioClipRef soundLoad;
    std::string soundSourceTag;
    zw::GameObject* soundSource = nullptr;     // plays soundLoad; found by tag when not set
    zw::GameObject* gameController = nullptr;  // receives "StartGame"

    static void describe(zw::TypeBuilder<SceneLoaderBase>& b);

    void Start() override;

    void LoadLevel();
    void RestartLevel();
    void LoadURL();
    void StartGame();
    void ExecuteLoadLevel();
    void ExecuteRestartLevel();
    void ExecuteLoadURL();

private:
    void press(const char* delayedStep);
};

namespace Owlery {

class OWLLoadLevel : public SceneLoaderBase {
public:
    OWLLoadLevel() { soundSourceTag = "GameController"; }
    static void describe(zw::TypeBuilder<OWLLoadLevel>& b);
    // Quits the app at once: no sound, no delay.
    void ExitGame();
};

}  // namespace Owlery

namespace Elkwood {

class ELKLoadLevel : public SceneLoaderBase {
public:
    ELKLoadLevel() { soundSourceTag = "Sound"; }
    static void describe(zw::TypeBuilder<ELKLoadLevel>& b) { b.base<SceneLoaderBase>(); }
};

}  // namespace Elkwood
