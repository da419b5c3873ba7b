// What a player who does not see the screen is given, on the headless backend: the accessibility
// tree (every widget a finger can reach, its label and state, at the place it is drawn), the
// sentences announced, the page title, the texts read aloud, and the signs that stand beside
// colours (the progress tabs' tick and cross, the lives' count, the time-up sign). A two-finger
// gesture is never a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "matching/game_controller.h"
#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace zw {
namespace {

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        setAds(std::make_unique<RecordingAds>());
        setPrefs(nullptr);
        setAudioOutput(nullptr);
        h.frame();
    }
    void TearDown() override {
        setAds(nullptr);
        setPrefs(nullptr);
    }

    AccessibilityTree tree() { return accessibilityTree(h.engine()); }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const AccessibleNode& n : tree().nodes) out.push_back(n.label);
        return out;
    }
    bool hasLabel(const std::string& label) { return tree().withLabel(label) != nullptr; }
    // Activates a node as the page does: a tap on the widget it names.
    bool activate(const std::string& label) {
        const AccessibilityTree t = tree();
        const AccessibleNode* n = t.withLabel(label);
        return n && h.touch(n->id);
    }
    const std::vector<std::string>& announced() { return announcementHistory(h.engine()); }

    Owlery::OWLGameController* startQuiz(int limit = 3, float time = 20) {
        h.engine().overrides = {{"", "OWLGameController", "questionLimit", limit}};
        EXPECT_TRUE(h.load("ZW_Game1"));
        h.seconds(1);
        auto* c = h.engine().findWithTag("GameController")->getComponent<Owlery::OWLGameController>();
        for (auto& q : *c->questions) q.time = time;
        EXPECT_TRUE(activate("開始"));
        EXPECT_TRUE(waitForQuestion(*c));
        return c;
    }
    bool waitForQuestion(Owlery::OWLGameController& c) {
        return h.runUntil([&] { return (c.askingQuestion && c.timerRunning) || c.isGameOver; }, 20) && !c.isGameOver;
    }
    // The label of the open question's right (or a wrong) answer button.
    std::string answerLabel(Owlery::OWLGameController& c, bool right) {
        const auto& answers = *(*c.questions)[size_t(c.currentQuestion)].answers;
        for (size_t i = 0; i < answers.size() && i < c.answerObjects.size(); ++i)
            if (answers[i].isCorrect == right) return shownTexts(*c.answerObjects[i]);
        return "";
    }
    const std::string& questionText(Owlery::OWLGameController& c) {
        return (*c.questions)[size_t(c.currentQuestion)].question;
    }

    Harness h;
};

TEST_F(Accessibility, EveryNodeLiesWhereItsWidgetIsDrawnOnEveryScreen) {
    // A node's rectangle is in CSS pixels from the screen's top left; its centre, taken back to
    // the reference screen, lands on the widget it names (the pointer's own hit test says so).
    const ScreenMetrics screens[] = {
        {360, 640, {}, true}, {390, 844, {47, 0, 34, 0}, true}, {820, 1180, {24, 0, 20, 0}, true}};
    for (const ScreenMetrics& m : screens) {
        h.backend().setScreen(m);
        for (const char* scene : {"ZW_StartMenu", "ZW_Settings", "ZW_LevelSelect", "ZW_Game1", "ZW_GameImageImageE"}) {
            ASSERT_TRUE(h.load(scene));
            h.seconds(1.5);
            const ScreenLayout& s = h.engine().screen();
            const AccessibilityTree t = tree();
            ASSERT_FALSE(t.nodes.empty()) << scene;
            const float left = (m.width - s.css(s.screen.w)) / 2, top = (m.height - s.css(s.screen.h)) / 2;
            for (const AccessibleNode& n : t.nodes) {
                EXPECT_FALSE(n.label.empty()) << scene << ": " << n.id << " has no name";
                const Vec2 centre{s.screen.x + s.units(n.rect.x + n.rect.w / 2 - left),
                                  s.screen.y + s.screen.h - s.units(n.rect.y + n.rect.h / 2 - top)};
                bool clipped = !s.screen.contains(centre);  // scrolled out of its view
                for (GameObject* p = h.find(n.id); p && !clipped; p = p->parent())
                    if (p->getComponent<ScrollRect>() && !p->worldRect().contains(centre)) clipped = true;
                if (clipped) continue;
                Selectable* at = selectableAt(h.engine(), centre);
                EXPECT_TRUE(at && at->gameObject()->path() == n.id)
                    << scene << " on " << m.width << "x" << m.height << ": " << n.id << " (" << n.label << ") finds "
                    << (at ? at->gameObject()->path() : "nothing");
            }
        }
    }
}

TEST_F(Accessibility, ScenesNameTheirPictureWidgetsAndTheSoundToggleSaysItsState) {
    ASSERT_TRUE(h.load("ZW_StartMenu"));
    h.seconds(1.5);
    EXPECT_TRUE(hasLabel("開始問答")) << ::testing::PrintToString(labels());
    EXPECT_TRUE(hasLabel("音效：開")) << ::testing::PrintToString(labels());
    EXPECT_EQ(tree().title, "ZW 問答");
    ASSERT_TRUE(activate("音效：開"));
    h.frames(2);
    EXPECT_TRUE(hasLabel("音效：關")) << ::testing::PrintToString(labels());

    // The quiz: the pause button by name, the answers by letter and text; under the pause screen
    // the answers are out of reach and only its buttons are in the tree.
    Owlery::OWLGameController* c = startQuiz();
    EXPECT_TRUE(hasLabel("暫停"));
    const std::string right = answerLabel(*c, true);
    EXPECT_TRUE(right.size() > 4 && std::string("ABCD").find(right[0]) != std::string::npos && right.substr(1, 3) == "，")
        << right;
    EXPECT_TRUE(hasLabel(right));
    ASSERT_TRUE(activate("暫停"));
    h.frames(2);
    EXPECT_FALSE(hasLabel(right));
    EXPECT_TRUE(hasLabel("繼續"));
    EXPECT_TRUE(hasLabel("主選單"));
}

TEST_F(Accessibility, AQuestionIsAnnouncedTitledAndJudgedAloud) {
    Owlery::OWLGameController* c = startQuiz();
    const std::string q1 = questionText(*c);
    EXPECT_EQ(announced().back(), "第 1 題：" + q1);
    EXPECT_EQ(tree().title, "ZW 問答：生活常識 第 1 題");

    // A wrong pick with a try left, then the right one: the button keeps its mark in its name.
    const std::string wrong = answerLabel(*c, false), right = answerLabel(*c, true);
    ASSERT_TRUE(activate(wrong));
    h.seconds(0.5);
    EXPECT_EQ(announced().back(), "答錯了，再試一次");
    EXPECT_TRUE(hasLabel(wrong + "，答錯"));
    ASSERT_TRUE(activate(right));
    h.frames(2);
    const auto& player = (*c->players)[0];
    ASSERT_GE(announced().size(), 2u);
    EXPECT_EQ(announced()[announced().size() - 2].substr(0, std::string("答對了").size()), "答對了");
    EXPECT_NE(announced()[announced().size() - 2].find(player.name), std::string::npos);
    EXPECT_TRUE(hasLabel(right + "，正確答案") || hasLabel("繼續 ▶"));
    // The tab of the question answered shows its tick; its number gives way to it.
    GameObject* tab = h.find("Canvas/ProgressStrip/Window/ProgressObject/Tab1");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->find("MarkRight")->activeSelf());
    EXPECT_FALSE(tab->find("MarkWrong")->activeSelf());
    EXPECT_FALSE(tab->find("Text")->activeSelf());
}

TEST_F(Accessibility, TheTimeIsSaidAtTenAndFiveSecondsAndATimeOutShowsItsSign) {
    Owlery::OWLGameController* c = startQuiz(3, 12);
    const std::string rightAnswer = [&] {
        for (const auto& a : *(*c->questions)[size_t(c->currentQuestion)].answers)
            if (a.isCorrect) return a.answer;
        return std::string();
    }();
    const size_t before = announced().size();
    ASSERT_TRUE(h.runUntil([&] { return !c->timerRunning; }, 20));
    h.frames(2);
    std::vector<std::string> said(announced().begin() + long(before), announced().end());
    ASSERT_GE(said.size(), 3u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "還剩 10 秒");
    EXPECT_EQ(said[1], "還剩 5 秒");
    EXPECT_EQ(said[2].rfind("時間到，正確答案是" + rightAnswer, 0), 0u) << said[2];
    EXPECT_TRUE(h.find("Canvas/QuestionPanel/TimeUp")) << "the time-up sign over the question";
    // The sign goes with the next question.
    ASSERT_TRUE(h.runUntil([&] { return !h.find("Canvas/QuestionPanel/TimeUp"); }, 10));
    // Each life reads as a count beside the bar.
    GameObject* count = h.find("Canvas/PlayersObject/P0/LivesCount");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getComponent<Text>()->text, "♥" + std::to_string(int(std::ceil((*c->players)[0].lives))));
}

TEST_F(Accessibility, TheQuestionAndThenEachAnswerAreReadAloudOnlyWithTheSetting) {
    struct Case {
        bool on;
        bool expectSpeech;
    };
    for (Case k : {Case{false, false}, Case{true, true}}) {
        prefs().setFloat(kReadAloudPref, k.on ? 1 : 0);
        Owlery::OWLGameController* c = startQuiz();
        std::vector<std::string> expected;
        if (k.expectSpeech) {
            expected.push_back(questionText(*c));
            const auto& answers = *(*c->questions)[size_t(c->currentQuestion)].answers;
            for (size_t i = 0; i < answers.size(); ++i)
                expected.push_back(std::string(1, "ABCD"[i]) + "，" + answers[i].answer);
        }
        const auto& spoken = speechHistory(h.engine());
        EXPECT_EQ(std::vector<std::string>(spoken.end() - long(std::min(spoken.size(), expected.size())), spoken.end()),
                  expected)
            << "setting " << (k.on ? "on" : "off");
        if (!k.on) EXPECT_TRUE(spoken.empty());
    }
}

TEST_F(Accessibility, TheReadAloudSettingShowsOnlyWhereThePlatformHasAVoice) {
    for (bool voice : {true, false}) {
        ASSERT_TRUE(h.load("ZW_Settings"));
        setSpeechAvailable(h.engine(), voice);
        h.frames(2);
        EXPECT_EQ(hasLabel("朗讀題目，題目和答案出現時唸出來，關"), voice) << ::testing::PrintToString(labels());
    }
}

TEST_F(Accessibility, MatchingCardsAreNamedByPlaceAndPictureAndSayWhenMatched) {
    ASSERT_TRUE(h.load("ZW_GameImageImageE"));
    h.seconds(1.5);
    auto* m = h.engine().findComponent<Elkwood::ELKGameController>();
    ASSERT_TRUE(m);
    std::vector<std::string> cards;
    for (const std::string& l : labels())
        if (l.rfind("第 ", 0) == 0) cards.push_back(l);
    ASSERT_EQ(cards.size(), size_t(2 * m->pairsCount)) << ::testing::PrintToString(labels());
    EXPECT_EQ(cards[0].rfind("第 1 張，", 0), 0u);
    // Every picture has a name in words, not its file's.
    for (const std::string& l : cards)
        EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
            << l;
    // Pick the two cards of the first pair on the board by their names in the scene.
    GameObject* first = m->firstGroup->children().front();
    GameObject* second = nullptr;
    for (GameObject* o : m->secondGroup->children())
        if (o->activeSelf() && o->name == first->name) second = o;
    ASSERT_TRUE(second);
    ASSERT_TRUE(h.touch(first->path()));
    h.frames(2);
    EXPECT_NE(first->getComponent<Button>()->accessibleName.find("，已選"), std::string::npos);
    ASSERT_TRUE(h.touch(second->path()));
    h.frames(2);
    EXPECT_NE(first->getComponent<Button>()->accessibleName.find("，已配對"), std::string::npos);
    EXPECT_EQ(announced().back().rfind("配對成功", 0), 0u);
}

TEST_F(Accessibility, TheEasyBoardIsFinishedByItsCardsNamesAlone) {
    // Which picture goes with which, from the pair set's own words.
    std::ifstream in(assetPath("pairs/pairs.json"));
    const auto pairs = nlohmann::json::parse(in)["pairs"];
    std::map<std::string, std::string> partner;
    for (const auto& p : pairs) partner[p["word"].get<std::string>()] = p["secondWord"].get<std::string>();
    ASSERT_TRUE(h.load("ZW_GameImageImageE"));
    h.seconds(1.5);
    const auto shows = [](const std::string& label) {
        std::string s = label.substr(label.find("，") + std::string("，").size());
        if (const size_t k = s.find("，"); k != std::string::npos) s = s.substr(0, k);
        return s;
    };
    int matched = 0;
    for (int step = 0; step < 200; ++step) {
        if (!announced().empty() && announced().back().find("全部配對完成") != std::string::npos) break;
        const AccessibilityTree t = tree();
        const AccessibleNode *first = nullptr, *second = nullptr;
        for (const AccessibleNode& a : t.nodes)
            for (const AccessibleNode& b : t.nodes)
                if (!first && a.label.rfind("第 ", 0) == 0 && a.label.find("已配對") == std::string::npos &&
                    b.label.find("已配對") == std::string::npos && partner.count(shows(a.label)) &&
                    partner[shows(a.label)] == shows(b.label))
                    first = &a, second = &b;
        if (!first) {
            h.seconds(0.2);
            continue;
        }
        const std::string a = first->id, b = second->id;
        ASSERT_TRUE(h.touch(a));
        h.frames(2);
        ASSERT_TRUE(h.touch(b));
        h.frames(2);
        EXPECT_EQ(announced().back().rfind("配對成功", 0), 0u) << a << " + " << b;
        ++matched;
    }
    EXPECT_GE(matched, 4);
    EXPECT_NE(announced().back().find("全部配對完成"), std::string::npos) << announced().back();
}

TEST_F(Accessibility, ASecondFingerMakesThePressAGestureNotATap) {
    // One finger down and up on a button clicks it; with a second finger down meanwhile (a pinch
    // or a two-finger pan of the page's zoom), it does not.
    for (int fingers : {1, 2}) {
        ASSERT_TRUE(h.load("ZW_Settings"));
        h.seconds(1);
        const std::string label = "大字體，文字放大約 1.25 倍，關";
        const AccessibilityTree t = tree();
        const AccessibleNode* n = t.withLabel(label);
        ASSERT_TRUE(n) << ::testing::PrintToString(labels());
        const Vec2 at = *tapPointOf(h.engine(), n->id);
        h.setTouches(1);
        h.press(at);
        h.frame();
        if (fingers == 2) h.setTouches(2);
        h.moveMouse(at + Vec2{30, 0});
        h.frame();
        h.setTouches(1);
        h.frame();
        h.release();
        h.setTouches(0);
        h.frames(2);
        EXPECT_EQ(prefs().getFloat("SettingLargeText"), fingers == 1 ? 1.0f : 0.0f) << fingers << " fingers";
        prefs().setFloat("SettingLargeText", 0);
    }
}

}  // namespace
}  // namespace zw
