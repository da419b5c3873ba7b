/*
 * Shows the store's pending report in a panel when the scene starts. Start takes the report and
 * fills the two texts through storeReportTitle and storeReportMessage. Both branch first on
 * whether a fresh store replaced the old one, and the fault is put into words by reason only when
 * none did.
 */
#include "menus/store_notice.h"

namespace {
const zw::Registration<StoreNotice> reg{"StoreNotice"};

// Why the records cannot be saved, as a player can act on it.
std::string reason(zw::StoreFault fault) {
    using F = zw::StoreFault;
    switch (fault) {
        case F::Damaged: return "遊戲紀錄的檔案已損壞，也無法換成新的檔案。";
        case F::OtherFormat: return "遊戲紀錄的檔案是別的版本或格式，也無法換成新的檔案。";
        case F::ReadOnly: return "遊戲紀錄的檔案或資料夾只能讀取，不能寫入。";
        case F::NoFolder: return "找不到存放遊戲紀錄的資料夾。";
        case F::IsFolder: return "存放遊戲紀錄的位置是一個資料夾，不是檔案。";
        case F::Full: return "裝置的儲存空間已滿。";
        case F::Busy: return "遊戲紀錄正被另一個程式使用。";
        case F::Unavailable: return "這個瀏覽器不讓網頁儲存資料（例如無痕模式）。";
        // Goes on to the general sentence after the switch, which also answers for a value that
        // has no case.
        case F::Failed: break;
    }
    return "遊戲紀錄無法寫入。";
}
}  // namespace

void StoreNotice::describe(zw::TypeBuilder<StoreNotice>& b) {
    b.field("panel", &StoreNotice::panel)
        .field("title", &StoreNotice::title)
        .field("message", &StoreNotice::message)
        .field("button", &StoreNotice::button);
}

void StoreNotice::Start() {
    // Tested before takeReport, so that a component with no panel to show does not ask for the
    // report.
    if (!panel) return;
    std::optional<zw::StoreReport> report = zw::prefs().takeReport();
    if (!report) return;
    panel->setActive(true);
    if (title) title->text = storeReportTitle(*report);
    if (message) message->text = storeReportMessage(*report);
    if (auto* events = zw::EventSystem::current(); events && button) events->SetSelectedGameObject(button);
}

std::string storeReportTitle(const zw::StoreReport& r) {
    if (!r.replaced) return "遊戲紀錄無法儲存…";
    return r.fault == zw::StoreFault::Damaged ? "遊戲紀錄已損壞" : "遊戲紀錄的格式不同";
}

std::string storeReportMessage(const zw::StoreReport& r) {
    if (!r.replaced) return reason(r.fault) + "\n這次的進度在關閉遊戲後就會消失。";
    // With a Damaged fault and recovered at 3, the message is 已救回 3 筆紀錄。 and then a line that
    // calls the old file 損壞的檔案 and gives its name from keptAs.
    std::string what = r.recovered > 0 ? "已救回 " + std::to_string(r.recovered) + " 筆紀錄。" : "沒有能救回的紀錄。";
    const char* old = r.fault == zw::StoreFault::Damaged ? "損壞的檔案" : "原來的檔案";
    return what + "\n" + old + "另存為「" + r.keptAs + "」。";
}
