#pragma once
// What the back key (escape, a phone's back gesture) does in a scene that says nothing about it:
// it goes to the start menu, and on the start menu it quits. The engine adds this component to
// every scene loaded by name in which no component does the back key's job (kBackKeyRole): the
// start menu's HandlingBack, a menu screen's BackKeyPress, the quiz's pause menu, the matching
// game's pause.
#include "platform/core/component.h"

inline constexpr const char* kBackKeyRole = "back key";

class BackToStartMenu : public zw::Component {
public:
    static constexpr const char* kStartMenu = "ZW_StartMenu";
    static void describe(zw::TypeBuilder<BackToStartMenu>& b) { b.inEveryScene(kBackKeyRole); }
    void Update() override;
    bool needsFrames() const override { return false; }  // acts on a key's release only
};
