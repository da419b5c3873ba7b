// A scene whose files are still on their way (the web build fetches them while the game runs)
// is shown as the waiting card, which says how far they are or that the connection is being
// tried again, opens the scene once they are in, and goes back to the start menu on 主選單.
#include <gtest/gtest.h>

#include <set>

#include "menus/waiting_card.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// A scene's files are in once it is listed.
struct FakeGate : SceneGate {
    std::set<std::string> in;
    float progressOf = 0.5f;
    bool lost = false;
    bool ready(const std::string& scene) override { return in.count(scene) > 0; }
    float progress(const std::string&) override { return progressOf; }
    bool reconnecting() override { return lost; }
    std::string waitingScene() const override { return "ZW_Waiting"; }
};

std::string status(Harness& h) {
    GameObject* o = h.find("Canvas/Card/Status");
    return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<none>";
}

TEST(WaitingCard, ALevelWhoseFilesAreOnTheirWayWaitsOnTheCardAndOpensWhenTheyAreIn) {
    Harness h;
    auto gate = std::make_unique<FakeGate>();
    FakeGate& g = *gate;
    g.in = {"ZW_StartMenu"};
    h.engine().setSceneGate(std::move(gate));
    // Overrides are for the level: the card takes none of them, and says nothing of them.
    h.engine().overrides.push_back({"", "OWLGameController", "xmlLoadTimeout", 7});
    EXPECT_FALSE(h.load("ZW_Game1"));
    EXPECT_TRUE(h.engine().overrideErrors.empty());
    EXPECT_EQ(h.engine().sceneName(), "ZW_Waiting");
    EXPECT_EQ(h.engine().awaitedScene(), "ZW_Game1");
    h.frames(2);
    EXPECT_EQ(status(h), "下載中… 50%");
    g.lost = true;
    h.frame();
    EXPECT_EQ(status(h), "網路中斷，重新連線中…");

    g.lost = false;
    g.in.insert("ZW_Game1");
    ASSERT_TRUE(h.runUntil([&] { return h.engine().sceneName() == "ZW_Game1"; }, 2));
    EXPECT_TRUE(h.engine().awaitedScene().empty());
    EXPECT_NE(h.find("QuizLevel/Canvas/StartScreen/ButtonStart"), nullptr);
    EXPECT_TRUE(h.engine().overrideErrors.empty());
}

TEST(WaitingCard, MainMenuLeavesTheWaitForTheStartMenu) {
    Harness h;
    auto gate = std::make_unique<FakeGate>();
    FakeGate& g = *gate;
    g.in = {"ZW_StartMenu"};
    h.engine().setSceneGate(std::move(gate));
    h.load("ZW_GameImageImageE");
    ASSERT_EQ(h.engine().sceneName(), "ZW_Waiting");
    h.seconds(1);  // the button's intro
    ASSERT_TRUE(h.tap("Canvas/Card/MainMenu"));
    ASSERT_TRUE(h.runUntil([&] { return h.engine().sceneName() == "ZW_StartMenu"; }, 3));
    EXPECT_TRUE(h.engine().awaitedScene().empty());
    g.in.insert("ZW_GameImageImageE");  // the files that come later open nothing by themselves
    h.seconds(1);
    EXPECT_EQ(h.engine().sceneName(), "ZW_StartMenu");
}

}  // namespace
