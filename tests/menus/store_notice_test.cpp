// The start menu tells the player once that a damaged store was replaced, and what was saved.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "menus/store_notice.h"
#include "platform/headless/harness.h"
#include "platform/store/file_prefs.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

std::string label(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
}

TEST(StoreNotice, TheStartMenuSaysOnceWhatWasRecoveredAndWhereTheDamagedFileIs) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zw-notice-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::string path = (dir / "prefs.sqlite").string();
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    {
        Harness h;
        setPrefs(std::make_unique<FilePrefs>(path));
        ASSERT_TRUE(h.load("ZW_StartMenu"));
        h.frame();
        ASSERT_TRUE(h.find("StoreNotice/Panel"));
        EXPECT_EQ(label(h, "StoreNotice/Panel/Text"), "沒有能救回的紀錄。\n損壞的檔案另存為「prefs.sqlite.corrupt-1」。");
        EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), h.find("StoreNotice/Panel/ButtonOk"));
        // The notice covers the menu: a tap on it lands on the notice, not on a menu button.
        ASSERT_TRUE(h.tap("StoreNotice/Panel/ButtonOk"));
        h.frame();
        EXPECT_FALSE(h.find("StoreNotice/Panel"));
        EXPECT_EQ(h.engine().sceneName(), "ZW_StartMenu");
        // Back on the start menu later in the run, nothing more is said.
        ASSERT_TRUE(h.load("ZW_StartMenu"));
        h.frame();
        EXPECT_FALSE(h.find("StoreNotice/Panel"));
    }
    std::filesystem::remove_all(dir);
}

TEST(StoreNotice, TheMessageCountsTheRecoveredRecords) {
    EXPECT_EQ(storeReportMessage({StoreFault::Damaged, true, "prefs.sqlite.corrupt-2", 41}),
              "已救回 41 筆紀錄。\n損壞的檔案另存為「prefs.sqlite.corrupt-2」。");
}

}  // namespace
