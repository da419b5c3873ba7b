#pragma once
// The card shown in place of a scene whose files are still on their way (the web build fetches
// them while the game runs; platform/core/scene_gate.h): it says how far they are, or that the
// lost connection is being tried again, and loads the scene as soon as its files are in. The
// card's 主選單 button (a scene loader of its own) goes back to the start menu instead.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/widgets.h"

class WaitingCard : public zw::Component {
public:
    zw::Text* status = nullptr;  // receives 下載中… and how far, or 網路中斷，重新連線中…

    static void describe(zw::TypeBuilder<WaitingCard>& b);
    void Update() override;

    // The text of the status line.
    static std::string statusText(float progress, bool reconnecting);

private:
    bool loading_ = false;
};
