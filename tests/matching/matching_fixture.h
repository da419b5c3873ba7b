/*
 * Builds a playable matching scene as JSON and runs it in a headless harness, so that tests can
 * tap cards and read the result. A test takes baseScene, changes it through controllerJson or by
 * index, adds a list of pairs with addHolder and passes it to start, which loads it and runs the
 * frame in which the controller sets up. After that, pick and match play the game, while
 * shownCards, plays and animState read it back. The order of the root objects and of the canvas
 * children matters, because tests reach them by index. Ads, store, audio output and time scale are
 * shared by the whole process, so SetUp renews them before the scene is loaded.
 */
#pragma once
// A small matching scene built in code: the controller with its screen objects, a card template
// with an animator, two card groups laid out as grids, the three canvases. Tests change the JSON
// before loading it to show the fault they are after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matching/game_controller.h"
#include "matching/pair_holders.h"
#include "ads/ad_config.h"
#include "platform/ads/recording_ads.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"

namespace matching_test {

using zw::Json;

// Pictures that exist under assets/images, with the words their sprites are named by.
inline const std::vector<std::pair<std::string, std::string>>& pictures() {
    // Built once and handed out by reference. The builders below index it directly, so the image
    // lists can have at most 20 pairs.
    static const std::vector<std::pair<std::string, std::string>> p = {
        {"cat", "貓"},     {"dog", "狗"},     {"frog", "青蛙"},     {"cow", "乳牛"},      {"chicken", "母雞"},
        {"bee", "蜜蜂"},   {"sheep", "綿羊"}, {"spider", "蜘蛛"},   {"monkey", "猴子"},   {"rabbit", "兔子"},
        {"mouse", "老鼠"}, {"car", "汽車"},   {"airplane", "飛機"}, {"doctor", "醫生"},   {"teacher", "老師"},
        {"ship", "輪船"},  {"train", "火車"}, {"bird", "小鳥"},     {"envelope", "信封"}, {"key", "鑰匙"}};
    return p;
}

// n image-text pairs: sprites named by their word.
inline Json imageTextPairs(int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"image", "images/" + pictures()[size_t(i)].first}, {"name", pictures()[size_t(i)].second}});
    return list;
}

// n text-text pairs "A<i>" - "B<i>".
inline Json textTextPairs(int n) {
    // The number in the label is the index of the pair, which makes a card easy to trace back to
    // its entry.
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"firstText", "A" + std::to_string(i)}, {"secondText", "B" + std::to_string(i)}});
    return list;
}

// Pairs picture i with picture i + 1, so the two sides differ: pair 0 is cat and dog. The
// remainder wraps the last picture, 19, back to picture 0.
inline Json imageImagePairs(int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"firstImage", "images/" + pictures()[size_t(i)].first},
                        {"secondImage", "images/" + pictures()[size_t(i + 1) % pictures().size()].first}});
    return list;
}

// n image-sound pairs: picture i with the spoken word of picture i.
inline Json imageSoundPairs(int n) {
    // Image and sound share the picture's file stem, so pair 1 is images/dog with
    // sounds/words/dog.
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(
            {{"image", "images/" + pictures()[size_t(i)].first}, {"sound", "sounds/words/" + pictures()[size_t(i)].first}});
    return list;
}

// Components and children are written even when empty, so a test can index or extend them without
// checking that the key exists.
inline Json uiObject(const std::string& name, Json rect, Json components = Json::array(), Json children = Json::array()) {
    return {
        {"name", name}, {"rect", std::move(rect)}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// The Text starts without content. A label that still reads "" after a run was not written by the
// controller.
inline Json label(const std::string& name, float width = 200) {
    return uiObject(name, {{"size", {width, 40}}}, Json::array({{{"type", "Text"}}}));
}

inline Json endCanvas(const std::string& name) {
    // Anchors from 0 to 1 with a size of 0 stretch the canvas over its whole parent. TextScore
    // comes before TextHighScore, and a test removes the second by its index.
    return uiObject(name, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}},
                    Json::array({{{"type", "Image"}}}),
                    Json::array({uiObject("ScoreTexts", {{"size", {400, 200}}}, Json::array(),
                                          Json::array({label("TextScore"), label("TextHighScore")}))}));
}

// The card template: background image, button, animator with the four states, one-shot sound.
inline Json cardTemplate() {
    // The state names are the ones animState returns, so tests compare against these strings.
    Json states = Json::array();
    for (auto [state, clip] : {std::pair{"PairSelect", "anims/pair_select"}, std::pair{"PairIdle", "anims/pair_idle"},
                               std::pair{"PairCorrect", "anims/pair_correct"}, std::pair{"PairWrong", "anims/pair_wrong"}})
        states.push_back({{"name", state}, {"clip", clip}});
    Json components = Json::array({{{"type", "Image"}}, {{"type", "Button"}}, {{"type", "Animator"}, {"states", states}}});
    // Added only if the component type is registered, so that the scene also loads in a program
    // that does not have it.
    if (zw::findComponentType("ELKPlaySound")) components.push_back({{"type", "ELKPlaySound"}});
    // The template carries a text, a picture and a sound icon at once; which of them a card shows
    // depends on the kind of pair it is built for.
    return uiObject(
        "Card", {{"size", {80, 80}}}, components,
        Json::array({label("Text", 70), uiObject("Image", {{"size", {60, 60}}}, Json::array({{{"type", "Image"}}})),
                     label("Text2", 70), uiObject("SoundIcon", {{"size", {20, 20}}}, Json::array({{{"type", "Image"}}}))}));
}

inline Json group(const std::string& name, float y) {
    // Fixed cells, without the fitting component. A row holds 8 cards, as 8 * 80 + 7 * 6 = 682
    // fits into 700, so the boards of 4 and 6 pairs used in the tests stay on one row.
    return uiObject(name, {{"pos", {0, y}}, {"size", {700, 300}}},
                    Json::array({{{"type", "GridLayoutGroup"},
                                  {"cellSize", {80, 80}},
                                  {"spacing", {6, 6}},
                                  {"childAlignment", "middleCenter"}}}));
}

inline Json baseScene() {
    // The "@" values refer to objects by path, so renaming or moving one of those objects means
    // changing it here too. With randomizePairs off, the board follows the list, and a test can
    // rely on Pair0 being the first entry. The 100 s on the clock outlast the matches of a test
    // unless it shortens them.
    Json controller = {{"type", "ELKGameController"},
                       {"defaultButton", "@Canvas/Card"},
                       {"firstGroup", "@Canvas/First"},
                       {"secondGroup", "@Canvas/Second"},
                       {"pauseCanvas", "@Canvas/PauseMenu"},
                       {"gameOverCanvas", "@Canvas/GameOver"},
                       {"victoryCanvas", "@Canvas/Victory"},
                       {"randomizePairs", false},
                       {"bonusPerLevel", 100},
                       {"time", 100},
                       {"soundSelect", "sounds/click"},
                       {"soundCorrect", "sounds/correct"},
                       {"soundWrong", "sounds/wrong"},
                       {"soundTimeUp", "sounds/timeup"},
                       {"soundLevelUp", "sounds/question"},
                       {"soundGameOver", "sounds/gameover"},
                       {"soundVictory", "sounds/victory"}};
    // The click goes to the controller by reference, since a pause with menu switches the
    // controller's object off.
    Json resume = uiObject(
        "Resume", {{"size", {200, 80}}},
        Json::array({{{"type", "Image"}},
                     {{"type", "Button"}, {"onClick", Json::array({{{"target", "@GameController"}, {"op", "Unpause"}}})}}}));
    Json pause = uiObject("PauseMenu", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}},
                          Json::array({{{"type", "Image"}}}), Json::array({resume}));
    // Bar and Text become the controller's timerBar and timerText. Removing TimerIcon takes both
    // away.
    Json timer = uiObject(
        "TimerIcon", {{"pos", {0, 560}}, {"size", {300, 40}}}, Json::array(),
        Json::array({uiObject("Bar", {{"size", {300, 20}}}, Json::array({{{"type", "Image"}}})), label("Text")}));
    // Tests count on this order: the first four children are the optional ones and index 9 is the
    // victory canvas. New children belong at the end.
    Json canvas = uiObject(
        "Canvas", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}, Json::array(),
        Json::array({label("ScoreText"), label("LevelText"), timer,
                     uiObject("Cursor", {{"size", {20, 20}}}, Json::array({{{"type", "Image"}}})), group("First", 250),
                     group("Second", -250), cardTemplate(), pause, endCanvas("GameOver"), endCanvas("Victory")}));
    // The controller's object must stay at index 3 and the sound source at index 1. The source is
    // found by its tag, so changing the tag is enough to silence the game.
    return {{"objects",
             Json::array({{{"name", "EventSystem"}, {"components", Json::array({{{"type", "EventSystem"}}})}},
                          {{"name", "Sound"}, {"tag", "Sound"}, {"components", Json::array({{{"type", "AudioSource"}}})}},
                          canvas,
                          {{"name", "GameController"}, {"components", Json::array({controller})}}})}};
}

// The controller's component entry, to change its fields before loading.
inline Json& controllerJson(Json& scene) { return scene["objects"][3]["components"][0]; }
// Adds a holder component beside the controller.
inline void addHolder(Json& scene, const std::string& type, const std::string& field, Json list) {
    // Appended behind the controller, which keeps the controller at index 0, where controllerJson
    // looks for it.
    scene["objects"][3]["components"].push_back({{"type", type}, {field, std::move(list)}});
}

// A fresh run for each test: a recording ads layer, an empty store, a harness.
struct MatchingTest : ::testing::Test {
    // A frame is 1/60 s unless a derived fixture passes another length.
    explicit MatchingTest(float frameTime = 1.0f / 60.0f) : h(1, frameTime) {}
    void SetUp() override {
        auto layer = std::make_unique<zw::RecordingAds>();
        // The plain pointer has to be taken before the layer is moved into setAds. A test that
        // installs another layer must set it again.
        ads = layer.get();
        zw::setAds(std::move(layer));
        zw::setPrefs(nullptr);
        zw::setAudioOutput(nullptr);
        // A test that ended while paused would otherwise leave time standing still for the next
        // one.
        zw::Time::setTimeScale(1);
    }
    void TearDown() override {
        zw::Time::setTimeScale(1);
        // The recording layer was handed over to setAds, so the ads pointer must not be used from
        // here on.
        zw::setAds(nullptr);
        zw::setPrefs(nullptr);
    }

    // Loads the scene and runs the first frame, in which the controller sets up.
    Elkwood::ELKGameController& start(const Json& scene, const std::string& name = "TestScene") {
        // The name becomes part of the high-score key: "TestScene" gives "TestSceneHighScore".
        h.loadText(scene.dump(), name);
        h.frame();
        auto* c = h.engine().findComponent<Elkwood::ELKGameController>();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // Gives null for a pair that is not on the board or whose card is hidden, which tests use as a
    // check in itself.
    zw::GameObject* card(const std::string& groupName, int pair) {
        return h.find("Canvas/" + groupName + "/Pair" + std::to_string(pair));
    }
    // A tap takes two frames, so each pick also costs about 0.03 s on the clock.
    void pick(const std::string& groupName, int pair) {
        ASSERT_TRUE(h.tap("Canvas/" + groupName + "/Pair" + std::to_string(pair)));
    }
    // Picks from the first group first. That order does not work on an image-sound board, where
    // the pictures stay locked until a sound card is picked.
    void match(int pair) {
        pick("First", pair);
        pick("Second", pair);
    }

    // Names of the shown cards of a group, in sibling order.
    std::vector<std::string> shownCards(const std::string& groupName) {
        std::vector<std::string> out;
        // children() also holds switched-off cards, such as those of an earlier board, so they are
        // filtered out here.
        for (zw::GameObject* c : h.find("Canvas/" + groupName)->children())
            if (c->activeSelf()) out.push_back(c->name);
        return out;
    }

    // Counts from the start of the recording and gives 0 if there is no recorder. A test for
    // silence should therefore check first that one exists.
    int plays(const std::string& clip) const {
        int n = 0;
        if (auto* rec = zw::recordingAudio())
            for (auto& p : rec->played) n += p.clip == clip;
        return n;
    }

    std::string animState(zw::GameObject* o) {
        auto* a = o ? o->getComponent<zw::Animator>() : nullptr;
        return a ? a->currentState() : "";
    }

    zw::Harness h;
    // Only observes the layer that setAds owns.
    zw::RecordingAds* ads = nullptr;
};

}  // namespace matching_test
