// The matching game's endings show their screen once the store has kept the high score (the
// browser's store commits a moment after the write).
#include "matching_fixture.h"
#include "platform/ui/widgets.h"
#include "support/held_store.h"

using namespace zw;
using namespace matching_test;

namespace {

TEST_F(MatchingTest, AnEndScreenWaitsForTheStoreToKeepTheHighScore) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "game over");
        testsupport::HeldStore held;
        Json scene = baseScene();
        controllerJson(scene)["pairsCount"] = 4;
        addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(4));
        Elkwood::ELKGameController& c = start(scene);
        for (int p = 0; p < (victory ? 4 : 2); ++p) match(p);
        if (!victory) c.timeLeft = 0.001f;
        h.seconds(3);
        const std::string screen = victory ? "Canvas/Victory" : "Canvas/GameOver";
        EXPECT_TRUE(c.isGameOver);
        EXPECT_EQ(h.find(screen), nullptr);
        ASSERT_EQ(held.writes().size(), 1u);
        EXPECT_EQ(held.writes()[0].value, victory ? 400 : 200);
        held.commit();
        h.frame();
        ASSERT_NE(h.find(screen), nullptr);
        EXPECT_EQ(h.find(screen + "/ScoreTexts/TextHighScore")->getComponent<Text>()->text,
                  victory ? "最高得分 400" : "最高得分 200");
        setPrefs(nullptr);
    }
}

}  // namespace
