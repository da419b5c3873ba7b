#pragma once
// Presses the button on its own object when the back key (escape) is released, so that on a
// screen below the start menu the device's back key does what the screen's back button does.
// The start menu keeps HandlingBack, where the back key quits.
#include "menus/back_to_start_menu.h"
#include "platform/core/component.h"

class BackKeyPress : public zw::Component {
public:
    static void describe(zw::TypeBuilder<BackKeyPress>& b) { b.fills(kBackKeyRole); }
    void Update() override;
    bool needsFrames() const override { return false; }  // acts on a key's release only
};
