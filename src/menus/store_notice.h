#pragma once
// On the start menu: tells the player, once, what happened to the stored records. Either the
// store was damaged, or of another layout or version, and a fresh one took its place (how many
// records could be recovered, and under which name the old file was kept); or the records cannot
// be saved at all (why, in the player's words, and that this session's progress is lost when the
// game closes). The panel stays hidden otherwise; the scene wires its button to hide it.
#include <string>

#include "platform/core/component.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

class StoreNotice : public zw::Component {
public:
    zw::GameObject* panel = nullptr;   // shown with the message
    zw::Text* title = nullptr;         // receives the title
    zw::Text* message = nullptr;       // receives the message
    zw::GameObject* button = nullptr;  // selected while the panel shows, for keys and gamepads

    static void describe(zw::TypeBuilder<StoreNotice>& b);
    void Start() override;
};

// The panel's title and message for a report.
std::string storeReportTitle(const zw::StoreReport& report);
std::string storeReportMessage(const zw::StoreReport& report);
