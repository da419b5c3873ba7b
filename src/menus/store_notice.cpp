/*
 * Shows the panel at start when the preferences report a recovery, and builds its text.
 */
#include "menus/store_notice.h"

namespace {
const zw::Registration<StoreNotice> reg{"StoreNotice"};
}

void StoreNotice::describe(zw::TypeBuilder<StoreNotice>& b) {
    b.field("panel", &StoreNotice::panel).field("message", &StoreNotice::message).field("button", &StoreNotice::button);
}

void StoreNotice::Start() {
    std::optional<zw::StoreRecovery> recovery = zw::prefs().takeRecovery();
    if (!recovery || !panel) return;
    panel->setActive(true);
    if (message) message->text = storeRecoveryMessage(*recovery);
    if (auto* events = zw::EventSystem::current(); events && button) events->SetSelectedGameObject(button);
}

// Two lines: the count, or a sentence that nothing was saved when it is 0, then the kept file's
// name. Twelve records give "已救回 12 筆紀錄。" as the first line.
std::string storeRecoveryMessage(const zw::StoreRecovery& r) {
    // The panel's title says that the records were damaged.
    std::string what = r.recovered > 0 ? "已救回 " + std::to_string(r.recovered) + " 筆紀錄。" : "沒有能救回的紀錄。";
    return what + "\n損壞的檔案另存為「" + r.keptAs + "」。";
}
