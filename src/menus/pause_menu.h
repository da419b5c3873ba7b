#pragma once
// The quiz's pause screen. The pause button and the back key (escape, the gamepad's B, the
// phone's back) open it over everything in the scene, with 繼續, 重新開始 and 主選單; while it
// shows, the OWLPause on the same object holds game time at 0 and the quiz controller takes no
// keys, so the timer, the waits and the animations stand still.
//
// This is the one place that decides what the back key does in a quiz scene, in every state of
// the quiz: it closes the pause screen when that shows, else the answer review when that shows,
// else it opens the pause screen. The game going out of sight (Input::wentHidden) opens the
// pause screen too, unless it or the review already shows.
#include <string>

#include "platform/core/component.h"

namespace Owlery {

class OWLPause;
class OWLGameController;

class OWLPauseMenu : public zw::Component {
public:
    zw::GameObject* pauseScreen = nullptr;
    zw::GameObject* firstButton = nullptr;   // selected when the screen opens, for keys and gamepads
    zw::GameObject* reviewScreen = nullptr;  // the answer review, which the back key closes first
    std::string gameControllerTag = "GameController";

    static void describe(zw::TypeBuilder<OWLPauseMenu>& b);

    void Start() override;
    void Update() override;
    bool needsFrames() const override { return false; }  // acts on the back key only

    void Open();
    void Continue();
    // Both set game time going again before they leave, so the next scene does not start frozen.
    void Restart();
    void MainMenu();
    bool isOpen() const;

private:
    OWLPause* pause() const;
    zw::GameObject* controllerObject() const;
    OWLGameController* controller() const;
    void leave(const char* operation);
    void open(bool byKey);
    zw::GameObject* selectedBefore_ = nullptr;
};

}  // namespace Owlery
