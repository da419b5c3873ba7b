#pragma once
// The screens' unlock logic, evaluated once when the screen starts, from the high scores in the
// persistent store:
//   LevelScript          quiz level select: opens the level buttons earned and writes their labels;
//   LevelScriptMatching  matching difficulty screen: opens the harder difficulties;
//   HighScore            shows one stored high score as a label.
// They never lock a button or change a label of a locked one: that state is the scene's own.
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

class LevelScript : public zw::Component {
public:
    // The buttons of quiz levels 2 to 43, taken from the objects "Button2" ... "Button43" at start.
    zw::Button* Button2 = nullptr;
    zw::Button* Button3 = nullptr;
    zw::Button* Button4 = nullptr;
    zw::Button* Button5 = nullptr;
    zw::Button* Button6 = nullptr;
    zw::Button* Button7 = nullptr;
    zw::Button* Button8 = nullptr;
    zw::Button* Button9 = nullptr;
    zw::Button* Button10 = nullptr;
    zw::Button* Button11 = nullptr;
    zw::Button* Button12 = nullptr;
    zw::Button* Button13 = nullptr;
    zw::Button* Button14 = nullptr;
    zw::Button* Button15 = nullptr;
    zw::Button* Button16 = nullptr;
    zw::Button* Button17 = nullptr;
    zw::Button* Button18 = nullptr;
    zw::Button* Button19 = nullptr;
    zw::Button* Button20 = nullptr;
    zw::Button* Button21 = nullptr;
    zw::Button* Button22 = nullptr;
    zw::Button* Button23 = nullptr;
    zw::Button* Button24 = nullptr;
    zw::Button* Button25 = nullptr;
    zw::Button* Button26 = nullptr;
    zw::Button* Button27 = nullptr;
    zw::Button* Button28 = nullptr;
    zw::Button* Button29 = nullptr;
    zw::Button* Button30 = nullptr;
    zw::Button* Button31 = nullptr;
    zw::Button* Button32 = nullptr;
    zw::Button* Button33 = nullptr;
    zw::Button* Button34 = nullptr;
    zw::Button* Button35 = nullptr;
    zw::Button* Button36 = nullptr;
    zw::Button* Button37 = nullptr;
    zw::Button* Button38 = nullptr;
    zw::Button* Button39 = nullptr;
    zw::Button* Button40 = nullptr;
    zw::Button* Button41 = nullptr;
    zw::Button* Button42 = nullptr;
    zw::Button* Button43 = nullptr;

    static constexpr int kFirstButton = 2;
    static constexpr int kButtonCount = 42;
    // A level's high score at or above this opens the levels up to the one after it.
    static constexpr float kUnlockScore = 1900;
    // Level K's button field, for K = 2 ... 43.
    static zw::Button* LevelScript::*const kButtons[kButtonCount];
    // The category label of level K's button, for K = 2 ... 43.
    static const char* const kLabels[kButtonCount];

    static void describe(zw::TypeBuilder<LevelScript>& b);
    void Start() override;
};

class LevelScriptMatching : public zw::Component {
public:
    zw::Button* Button2 = nullptr;  // normal
    zw::Button* Button3 = nullptr;  // hard
    zw::Button* Button4 = nullptr;  // the fourth matching game

    static void describe(zw::TypeBuilder<LevelScriptMatching>& b);
    void Start() override;
};

class HighScore : public zw::Component {
public:
    zw::Text* hs = nullptr;  // the label of the object "HighScore"

    static void describe(zw::TypeBuilder<HighScore>& b);
    void Start() override;
};
