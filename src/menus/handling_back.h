#pragma once
// Quits the app when the back key (escape) is released. Pressing it alone does nothing.
#include "menus/back_to_start_menu.h"
#include "platform/core/component.h"

class HandlingBack : public zw::Component {
public:
    static void describe(zw::TypeBuilder<HandlingBack>& b) { b.fills(kBackKeyRole); }
    void Update() override;
    bool needsFrames() const override { return false; }  // acts on a key's release only
};
