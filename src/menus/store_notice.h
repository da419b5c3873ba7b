#pragma once
// On the start menu: tells the player, once, that the stored records were damaged, how many could
// be recovered and under which name the damaged file was kept. The panel stays hidden otherwise;
// the scene wires its button to hide it.
#include <string>

#include "platform/core/component.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

class StoreNotice : public zw::Component {
public:
    zw::GameObject* panel = nullptr;   // shown with the message
    zw::Text* message = nullptr;       // receives the message
    zw::GameObject* button = nullptr;  // selected while the panel shows, for keys and gamepads

    static void describe(zw::TypeBuilder<StoreNotice>& b);
    void Start() override;
};

// The message for a damaged store that was replaced.
std::string storeRecoveryMessage(const zw::StoreRecovery& recovery);
