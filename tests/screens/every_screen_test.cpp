// Every scene on the screens of today's phones, a tablet and a phone held in landscape, as the
// headless backend draws them: every control a finger can hit (its touch area, measured through
// the pointer's own hit test, at least 48 CSS pixels each way), every text large enough to read
// (12 CSS pixels), nothing that matters outside the safe area, and no pixel of the screen left
// undrawn. In landscape a phone shows the hint to turn it, over the whole screen.
//
// On a phone and with large text, the contrast table: every text shown against each colour drawn
// behind it (taking a tenth or more of the block its lines cover, read from the picture drawn
// without the texts), by the relative-luminance contrast ratio: at least 4.5:1, or 3:1 for large
// text (24 reference pixels and bold, or 32).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "matching/game_controller.h"
#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace zw {
namespace {

struct Screen {
    const char* name;
    ScreenMetrics metrics;
    bool largeText = false;  // the player's setting
    bool contrast = false;   // the contrast table too
};

// Phones held upright (the second with a notch and a home indicator, and once more with large
// text), a tablet, and a phone on its side with its notch to the left and its home indicator below.
const Screen kScreens[] = {
    {"360x640", {360, 640, {}, true}, false, true},
    {"390x844", {390, 844, {47, 0, 34, 0}, true}},
    {"390x844_large_text", {390, 844, {47, 0, 34, 0}, true}, true, true},
    {"412x915", {412, 915, {}, true}},
    {"820x1180", {820, 1180, {24, 0, 20, 0}, true}},
    {"844x390", {844, 390, {0, 47, 21, 47}, true}},
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

constexpr Color kUndrawn{1, 0, 1, 1};  // what the screen shows where nothing is drawn, in these tests
constexpr float kLeastTextCss = 12;
constexpr float kSlack = 0.5f;  // reference units: rounding

// The contrast ratio of two opaque colours (sRGB, 0 to 1).
float luminance(Color c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
std::string hex(Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return out;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return s.str();
}

std::string pathOf(const GameObject& o) {
    std::string p = o.name;
    for (GameObject* a = o.parent(); a; a = a->parent()) p = a->name + "/" + p;
    return p;
}

template <class T>
T* enabledOn(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// The part of the screen a scroll view above the object lets through (the whole screen without one).
Rect viewOf(const GameObject& o, const Rect& screen) {
    Rect v = screen;
    for (GameObject* a = o.parent(); a; a = a->parent())
        if (enabledOn<ScrollRect>(*a)) {
            Rect r = a->worldRect();
            float x0 = std::max(v.x, r.x), y0 = std::max(v.y, r.y);
            float x1 = std::min(v.x + v.w, r.x + r.w), y1 = std::min(v.y + v.h, r.y + r.h);
            v = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    return v;
}

// The block a label's lines take, in world space, placed by its alignment in its rectangle.
Rect drawnBlock(const Text& t, const SceneRenderer::LabelFit& fit) {
    const GameObject& o = *t.gameObject();
    Rect lr = o.localRect();
    const std::string& a = t.alignment;
    float x = a.find("Left") != std::string::npos    ? lr.x
              : a.find("Right") != std::string::npos ? lr.x + lr.w - fit.width
                                                     : lr.x + (lr.w - fit.width) / 2;
    float y = a.rfind("upper", 0) == 0   ? lr.y + lr.h - fit.height
              : a.rfind("lower", 0) == 0 ? lr.y
                                         : lr.y + (lr.h - fit.height) / 2;
    Vec2 p0 = o.localToWorld({x, y}), p1 = o.localToWorld({x + fit.width, y + fit.height});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

// How far the widget's touch area reaches from its tap point along one axis, as the pointer's
// hit test finds it: the length over which a press still lands on it.
float touchExtent(Engine& e, Selectable& s, Vec2 from, Vec2 step, float limit) {
    float length = 0;
    for (int dir : {-1, 1}) {
        float d = 0;
        while (d < limit && selectableAt(e, from + step * (float(dir) * (d + 1))) == &s) d += 1;
        length += d;
    }
    return length + 1;
}

class EveryScreen : public ::testing::TestWithParam<Screen> {
protected:
    // The contrast table of the picture on screen now (drawn into `canvas` already).
    void checkContrast(const std::string& moment) {
        Engine& e = h.engine();
        const ScreenLayout& screen = e.screen();
        SceneRenderer& r = canvas->sceneRenderer();
        struct Shown {
            Text* text;
            Rect block;
            float size;
            Color color;
        };
        std::vector<Shown> shown;
        e.forEachObject(
            [&](GameObject& o) {
                auto* t = o.hasRect() ? enabledOn<Text>(o) : nullptr;
                if (!t || t->text.empty() || t->color.a <= 0) return;
                const SceneRenderer::LabelFit fit = r.measureLabel(*t, 1, e.textScale());
                const Rect block = drawnBlock(*t, fit);
                if (!inside(block, viewOf(o, screen.screen)) || coveredAt(e, o, block.center())) return;
                shown.push_back({t, block, float(fit.pixelSize) * std::fabs(o.lossyScale().y), t->color});
            },
            false);
        for (Shown& s : shown) s.text->color.a = 0;
        canvas->draw(e);
        for (Shown& s : shown) s.text->color = s.color;
        SDL_Surface* surface = canvas->surface();
        for (const Shown& s : shown) {
            // The backdrop's colours under the block, in pixels of the picture (y down).
            std::map<std::uint32_t, int> counts;
            int total = 0;
            const int x0 = std::max(0, int(s.block.x - screen.screen.x)),
                      x1 = std::min(surface->w, int(s.block.x + s.block.w - screen.screen.x));
            const int y0 = std::max(0, int(screen.screen.y + screen.screen.h - s.block.y - s.block.h));
            const int y1 = std::min(surface->h, int(screen.screen.y + screen.screen.h - s.block.y));
            for (int y = y0; y < y1; ++y) {
                auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                for (int x = x0; x < x1; ++x, ++total)
                    ++counts[std::uint32_t(row[x * 4]) << 16 | std::uint32_t(row[x * 4 + 1]) << 8 | row[x * 4 + 2]];
            }
            const bool large = (s.text->bold && s.size >= 24 - 0.01f) || s.size >= 32 - 0.01f;
            const float least = large ? 3.0f : 4.5f;
            for (auto [rgb, n] : counts) {
                if (n * 10 < total) continue;
                const Color back{float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, 1};
                const Color& c = s.color;
                const Color ink{c.r * c.a + back.r * (1 - c.a), c.g * c.a + back.g * (1 - c.a),
                                c.b * c.a + back.b * (1 - c.a), 1};
                const float ratio = contrast(ink, back);
                if (ratio < least - 0.005f) {
                    char line[64];
                    std::snprintf(line, sizeof line, "%.2f:1 (needs %.1f:1)", ratio, least);
                    problems.push_back(moment + ": the text \"" + s.text->text + "\" of " + pathOf(*s.text->gameObject()) +
                                       ", " + hex(ink) + " on " + hex(back) + ", " + line);
                }
            }
        }
    }

    void SetUp() override {
        setAds(std::make_unique<RecordingAds>());  // no ad arrives to cover the game
        setPrefs(nullptr);
        setAudioOutput(nullptr);
        if (GetParam().largeText) prefs().setFloat("SettingLargeText", 1);
        h.backend().setScreen(GetParam().metrics);
        h.frame();
    }
    void TearDown() override {
        setAds(nullptr);
        setPrefs(nullptr);
    }

    void load(const std::string& scene, double settle = 2) {
        ASSERT_TRUE(h.load(scene)) << scene;
        h.seconds(settle);
    }

    // Every problem of the picture on screen now, under the name of the moment.
    void check(const std::string& moment) {
        Engine& e = h.engine();
        const ScreenLayout& screen = e.screen();
        layoutScene(e);
        int w = 0, hgt = 0;
        screenshotSize(screen, w, hgt);
        if (!canvas || canvas->width() != w || canvas->height() != hgt) {
            canvas = std::make_unique<SoftwareCanvas>(w, hgt);
            canvas->sceneRenderer().setScreenColor(kUndrawn);
        }
        canvas->draw(e);
        SDL_Surface* s = canvas->surface();
        int undrawn = 0;
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) undrawn += row[x * 4] == 255 && row[x * 4 + 1] == 0 && row[x * 4 + 2] == 255;
        }
        if (undrawn > 0) problems.push_back(moment + ": " + std::to_string(undrawn) + " pixels of the screen undrawn");
        if (screen.turnHint) return;  // the hint covers the game, which waits under it
        if (GetParam().contrast) checkContrast(moment);

        const Rect& safe = screen.safe;
        SceneRenderer& r = canvas->sceneRenderer();
        e.forEachObject(
            [&](GameObject& o) {
                if (!o.hasRect()) return;
                const Rect view = viewOf(o, screen.screen);
                const Rect box = o.worldRect();
                if (auto* t = enabledOn<Text>(o); t && !t->text.empty() && t->color.a > 0) {
                    const SceneRenderer::LabelFit fit = r.measureLabel(*t, 1, e.textScale());
                    const float css = screen.css(float(fit.pixelSize) * std::fabs(o.lossyScale().y));
                    if (css < kLeastTextCss - 0.01f)
                        problems.push_back(moment + ": the text \"" + t->text + "\" of " + pathOf(o) + " is " +
                                           std::to_string(css) + " CSS px");
                    const Rect block = drawnBlock(*t, fit);
                    if (inside(block, view) && !inside(block, safe))
                        problems.push_back(moment + ": the text \"" + t->text + "\" of " + pathOf(o) + " at " +
                                           describe(block) + " leaves the safe area " + describe(safe));
                }
                auto* sel = enabledOn<Selectable>(o);
                if (!sel || !sel->IsInteractable() || !inside(box, view)) return;
                const Vec2 at = tapPoint(o);
                if (selectableAt(e, at) != sel) return;  // under a screen drawn over it, out of reach
                if (!inside(box, safe))
                    problems.push_back(moment + ": the control " + pathOf(o) + " at " + describe(box) +
                                       " leaves the safe area " + describe(safe));
                const float least = screen.minTouch(), limit = 2 * least;
                const float across = touchExtent(e, *sel, at, {1, 0}, limit), down = touchExtent(e, *sel, at, {0, 1}, limit);
                if (across < least - 1 || down < least - 1)
                    problems.push_back(moment + ": the control " + pathOf(o) + " takes touches over " +
                                       std::to_string(int(screen.css(across))) + " x " +
                                       std::to_string(int(screen.css(down))) + " CSS px");
            },
            false);
    }

    // A phone on its side shows the hint over a paused game: nothing there can be played on.
    bool onItsSide() { return h.engine().screen().turnHint; }

    void expectNoProblems() {
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << GetParam().name << ":" << all;
    }

    Harness h;
    std::unique_ptr<SoftwareCanvas> canvas;
    std::vector<std::string> problems;
};

// --- the scenes, brought to each moment as a player would ---

Owlery::OWLGameController* quizController(Harness& h) {
    GameObject* gc = h.engine().findWithTag("GameController");
    return gc ? gc->getComponent<Owlery::OWLGameController>() : nullptr;
}

// The index of a right or a wrong answer of the open question.
int answerOf(Owlery::OWLGameController& c, bool right) {
    const auto& answers = *(*c.questions)[size_t(c.currentQuestion)].answers;
    for (size_t i = 0; i < answers.size() && i < c.answerObjects.size(); ++i)
        if (answers[i].isCorrect == right && c.answerObjects[i]->activeSelf() &&
            c.answerObjects[i]->getComponent<Button>()->interactable)
            return int(i);
    return -1;
}

bool waitForQuestion(Harness& h, Owlery::OWLGameController& c) {
    return h.runUntil([&] { return (c.askingQuestion && c.timerRunning) || c.isGameOver; }, 20) && !c.isGameOver;
}

TEST_P(EveryScreen, Menus) {
    load("ZW_StartMenu");
    check("the start menu");
    load("ZW_Settings");
    check("the settings");
    load("ZW_About");
    check("the licences");
    prefs().setFloat("ZW_Game1HighScore", 2725);
    load("ZW_LevelSelect");
    check("the level list");
    if (!onItsSide()) {
        ASSERT_TRUE(h.touch("Canvas/LevelList/Content/OwnList"));
        h.seconds(0.5);
        check("how to play one's own list");
    }
    load("ZW_MatchingSelect");
    check("the matching difficulties");
    expectNoProblems();
}

TEST_P(EveryScreen, QuizLevel) {
    load("ZW_Game1", 1);
    check("the quiz's start screen");
    if (onItsSide()) return expectNoProblems();
    Owlery::OWLGameController* c = quizController(h);
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion(h, *c));
    h.seconds(1);
    check("a question");
    ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(answerOf(*c, false))));
    h.seconds(0.5);
    check("a wrong answer");
    h.key(Key::Escape);
    h.frames(2);
    check("the pause");
    ASSERT_TRUE(h.touch("QuizOverlays/PauseScreen/ButtonContinue"));
    h.frames(2);
    ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(answerOf(*c, true))));
    h.seconds(1.5);
    check("the answer revealed");
    expectNoProblems();
}

TEST_P(EveryScreen, QuizEndings) {
    // Victory after two questions, then the review; game over after two wrong answers with one life.
    h.engine().overrides = {{"", "OWLGameController", "questionLimit", 2}};
    load("ZW_Game1", 1);
    if (onItsSide()) return check("the quiz's start screen"), expectNoProblems();
    Owlery::OWLGameController* c = quizController(h);
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
    for (int q = 0; q < 2; ++q) {
        ASSERT_TRUE(waitForQuestion(h, *c));
        ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(answerOf(*c, true))));
        h.seconds(1);
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.touch("Canvas/QuestionPanel/ButtonContinue");
    }
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/VictoryScreen") != nullptr; }, 10));
    h.seconds(2);
    check("the victory");
    ASSERT_TRUE(h.touch("Canvas/VictoryScreen/ButtonReview"));
    h.frames(2);
    check("the answer review");

    h.engine().overrides = {{"", "OWLGameController", "lives", 1}};
    load("ZW_Game1", 1);
    c = quizController(h);
    ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion(h, *c));
    for (int k = 0; k < 2 && !c->isGameOver; ++k) {
        ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(answerOf(*c, false))));
        h.seconds(0.5);
    }
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/GameOverScreen") != nullptr; }, 10));
    h.seconds(2);
    check("the game over");

    // Two players, with the screen that hands the phone over between turns.
    h.engine().overrides.clear();
    prefs().setFloat("SettingTurnHandOff", 1);
    load("ZW_Game1", 1);
    c = quizController(h);
    c->SetNumberOfPlayers(2);
    ASSERT_TRUE(h.touch("Canvas/StartScreen/ButtonStart"));
    ASSERT_TRUE(waitForQuestion(h, *c));
    check("a question for two players");
    ASSERT_TRUE(h.touch("Canvas/Answer" + std::to_string(answerOf(*c, false))));
    h.seconds(1.5);
    if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.touch("Canvas/QuestionPanel/ButtonContinue");
    ASSERT_TRUE(h.runUntil([&] { return h.find("Canvas/HandOffScreen") != nullptr; }, 10));
    h.seconds(1);
    check("the hand-off");
    expectNoProblems();
}

TEST_P(EveryScreen, Wheel) {
    load("ZW_GameWheel", 3);
    check("the wheel");
    if (onItsSide()) return expectNoProblems();
    ASSERT_TRUE(h.touch("WheelScreen/ButtonStart"));
    h.seconds(2);
    check("the wheel's first question");
    expectNoProblems();
}

TEST_P(EveryScreen, Matching) {
    for (const char* scene : {"ZW_GameImageImageE", "ZW_GameImageImageN", "ZW_GameImageImageH", "ZW_GameImageSound"}) {
        load(scene, 1.5);
        check(std::string("the board of ") + scene);
    }
    if (onItsSide()) return expectNoProblems();
    h.key(Key::Escape);
    h.frames(2);
    check("the matching game's pause");
    ASSERT_TRUE(h.touch("PauseCanvas/Panel/Resume"));
    load("ZW_GameImageImageE", 1);
    auto* m = h.engine().findComponent<Elkwood::ELKGameController>();
    ASSERT_TRUE(m);
    m->timeLeft = 0.1f;
    ASSERT_TRUE(h.runUntil([&] { return h.find("GameOverCanvas") != nullptr; }, 10));
    h.seconds(2);
    check("the matching game over");
    expectNoProblems();
}

INSTANTIATE_TEST_SUITE_P(Phones, EveryScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string("s") + p.param.name; });

}  // namespace
}  // namespace zw
