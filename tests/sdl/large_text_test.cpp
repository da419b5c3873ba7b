// The player's larger text: labels grow by the text scale where their rectangle has room and
// never need more room than the rectangle or the authored size already takes, on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/headless/label_room.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

constexpr float kLarge = 1.25f;

class LargeText : public ::testing::Test {
protected:
    Engine context;  // the asset folder; each scene is played in a harness of its own
    SoftwareCanvas canvas;
    SceneRenderer::LabelFit measure(const Text& t, float textScale) {
        return canvas.sceneRenderer().measureLabel(t, 1, textScale);
    }
    // The label's lines at large text stay inside its rectangle, or inside what they already
    // took at the authored size where that was more.
    ::testing::AssertionResult keepsItsRoom(const Text& t) {
        const std::string why = labelWithoutRoom(canvas.sceneRenderer(), t, kLarge);
        if (why.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
};

std::string chars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "題";
    return s;
}

TEST_F(LargeText, ALabelGrowsByTheScaleWhereItsRectangleHasRoomAndLessWhereItHasLess) {
    ASSERT_TRUE(canvas.ok());
    Harness h;
    h.loadText(
        R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
      {"name": "Roomy", "rect": {"size": [600, 200]}, "components": [{"type": "Text", "text": "大字體", "fontSize": 32}]},
      {"name": "Snug", "rect": {"size": [110, 200]}, "components": [{"type": "Text", "text": "大字體", "fontSize": 32, "wrap": false}]},
      {"name": "Full", "rect": {"size": [96, 200]}, "components": [{"type": "Text", "text": "大字體", "fontSize": 32, "wrap": false}]}]}]})");
    h.frame();
    auto size = [&](const char* path, float scale) { return measure(*h.find(path)->getComponent<Text>(), scale).pixelSize; };
    EXPECT_EQ(size("Canvas/Roomy", 1), 32);
    EXPECT_EQ(size("Canvas/Roomy", kLarge), 40);
    EXPECT_GT(size("Canvas/Snug", kLarge), 32);  // three characters of 40 px do not fit in 110
    EXPECT_LT(size("Canvas/Snug", kLarge), 40);
    EXPECT_EQ(size("Canvas/Full", kLarge), 32);  // no room to grow: the authored size
    // The renderer draws what it measures: the large label's texture is taller.
    h.engine().setTextScale(kLarge);
    int before = canvas.sceneRenderer().textTexturesBuilt();
    canvas.draw(h.engine());
    EXPECT_EQ(canvas.sceneRenderer().textTexturesBuilt(), before + 3);
}

TEST_F(LargeText, NoLabelOfAnySceneNeedsMoreRoomThanItHas) {
    ASSERT_TRUE(canvas.ok());
    std::vector<std::string> scenes;
    for (auto& e : std::filesystem::directory_iterator(assetPath("scenes"))) scenes.push_back(e.path().stem().string());
    ASSERT_GT(scenes.size(), 45u);
    for (const std::string& name : scenes) {
        Harness h;
        ASSERT_TRUE(h.load(name)) << name;
        h.frame();
        layoutScene(h.engine());
        // Every screen of the scene, hidden ones too, with the texts its file gives them.
        for (Text* t : h.engine().findComponents<Text>(true)) {
            if (t->text.empty() || !t->gameObject()->hasRect()) continue;
            EXPECT_TRUE(keepsItsRoom(*t)) << name;
        }
    }
    // The same of every scene as its file gives it, as the web build's page asks it of the browser.
    EXPECT_EQ(labelsWithoutRoom(kLarge), std::vector<std::string>{});
}

TEST_F(LargeText, TheQuizLabelsHoldTheLongestTextsTheContentAllows) {
    // The content check's limits: questions and follow-ups of 40 characters, answers of 20.
    ASSERT_TRUE(canvas.ok());
    Harness h;
    ASSERT_TRUE(h.load("ZW_Game1"));
    h.frame();
    struct Case {
        const char* path;
        std::string text;
    } cases[] = {
        {"Canvas/QuestionPanel/Text", chars(40)},
        {"Canvas/QuestionPanel/Followup", chars(40)},
        {"Canvas/Answer0/Text", chars(20)},
        {"Canvas/VictoryScreen/TextResult", "It's a draw between 玩家4, 玩家3, 玩家2, and 玩家1, each with 2725 points!"},
        {"Canvas/VictoryScreen/ScoreTexts/TextScore", "分數 2725"},
        {"Canvas/GameOverScreen/ScoreTexts/TextHighScore", "最高得分 2725"},
        {"Canvas/HandOffScreen/Text", "輪到 玩家4"},
        {"Canvas/StartScreen/NumberOfPlayers/HandleSlideArea/Handle/Text", "4 PLAYERS"},
        {"QuizOverlays/ReviewScreen/List/Content/Row/Question", chars(40)},
        {"QuizOverlays/ReviewScreen/List/Content/Row/Picked", "你的答案：" + chars(20) + "（錯）、" + chars(20) + "（對）"},
        {"QuizOverlays/ReviewScreen/List/Content/Row/Right", "正確答案：" + chars(19)},
        {"QuizOverlays/ReviewScreen/List/Content/Row/Followup", chars(40)},
    };
    for (const Case& c : cases) {
        Text* t = nullptr;  // hidden screens too: found by the end of their full path
        for (Text* each : h.engine().findComponents<Text>(true))
            if (each->gameObject()->path().ends_with(c.path)) t = each;
        ASSERT_NE(t, nullptr) << c.path;
        t->text = c.text;
        EXPECT_TRUE(keepsItsRoom(*t));
    }
}

}  // namespace
}  // namespace zw
