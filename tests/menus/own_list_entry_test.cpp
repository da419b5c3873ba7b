// The level list's 「自己的題目」 entry in a window: it says how to bring a list (drop it on the
// window), in a panel that its button or the back key closes, the level list staying.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

std::string textAt(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
}

}  // namespace

TEST(OwnListEntry, ItSaysHowToPlayOnesOwnListUntilClosedByItsButtonOrTheBackKey) {
    Harness h;
    setPrefs(nullptr);
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.seconds(0.6);
    const std::string entry = "Canvas/LevelList/Content/OwnList";
    EXPECT_EQ(textAt(h, entry + "/Label"), "自己的題目");
    EXPECT_EQ(textAt(h, entry + "/Score"), "拖一個題目清單檔到視窗上就能玩");
    EXPECT_EQ(textAt(h, "Canvas/OpenCount"), "已開啟 1/43");  // the entry is no level
    EXPECT_FALSE(h.find("Canvas/OwnListHowTo"));

    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "its button");
        ASSERT_TRUE(h.tap(entry));
        h.frame();
        ASSERT_TRUE(h.find("Canvas/OwnListHowTo"));
        EXPECT_NE(textAt(h, "Canvas/OwnListHowTo/Text").find("把題目清單檔（.xml）拖到這個視窗上"), std::string::npos);
        EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), h.find("Canvas/OwnListHowTo/ButtonClose"));
        if (byKey) h.key(Key::Escape);
        else ASSERT_TRUE(h.tap("Canvas/OwnListHowTo/ButtonClose"));
        h.seconds(1.2);  // time for a back button's load, which must not come
        EXPECT_FALSE(h.find("Canvas/OwnListHowTo"));
        EXPECT_EQ(h.engine().sceneName(), "ZW_LevelSelect");
        EXPECT_TRUE(h.find("Canvas/BackButton")->getComponent<Button>()->interactable);
    }
    // With the panel closed, the back key goes back as before.
    h.key(Key::Escape);
    h.seconds(1.2);
    EXPECT_EQ(h.engine().sceneName(), "ZW_StartMenu");
}
