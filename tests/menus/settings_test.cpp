// The settings screen from the start menu, each setting kept across a restart, and the level
// list's cues: how many levels are open, each open level's best score, and its scroll bar.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>

#include "components/player_settings.h"
#include "components/sound_toggle.h"
#include "menus/scroll_cue.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/store/file_prefs.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

using namespace zw;
namespace fs = std::filesystem;

namespace {

std::string label(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<no " + path + ">";
}

// The colour of a setting row's badge, behind its 開 or 關.
Color badge(Harness& h, const std::string& row) {
    GameObject* o = h.find(row + "/State");
    auto* image = o ? o->getComponent<Image>() : nullptr;
    return image ? image->color : Color{-1, -1, -1, -1};
}

struct SettingsScreen : ::testing::Test {
    std::string dir, file;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zw-settings-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = dir + "/store.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }
    // A run of the game on the store file: a fresh engine context and the store opened anew.
    std::unique_ptr<Harness> run() {
        auto h = std::make_unique<Harness>();
        setPrefs(std::make_unique<FilePrefs>(file));
        return h;
    }
};

TEST_F(SettingsScreen, EverySwitchSaysWhatItIsAndIsKeptAcrossARestart) {
    struct Row {
        const char* name;
        const char* key;
    };
    const Row rows[] = {{"LargeText", Settings::kLargeText},
                        {"ReducedMotion", Settings::kReducedMotion},
                        {"TurnHandOff", Settings::kTurnHandOff},
                        {"MoreTime", Settings::kMoreTime}};
    {
        auto h = run();
        ASSERT_TRUE(h->load("ZW_StartMenu"));
        h->seconds(0.6);
        ASSERT_TRUE(h->tap("Canvas/SettingsButton"));
        ASSERT_TRUE(h->runUntil([&] { return h->engine().sceneName() == "ZW_Settings"; }, 1));
        h->frame();
        EXPECT_EQ(h->engine().textScale(), 1);
        EXPECT_FALSE(h->engine().reducedMotion());
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            const std::string row = std::string("Canvas/Rows/") + r.name;
            const auto* toggle = h->find(row)->getComponent<SettingToggle>();
            ASSERT_NE(toggle->onColor, toggle->offColor);
            EXPECT_EQ(label(*h, row + "/State/Text"), "關");
            EXPECT_EQ(badge(*h, row), toggle->offColor);
            ASSERT_TRUE(h->tap(row));
            EXPECT_EQ(label(*h, row + "/State/Text"), "開");
            EXPECT_EQ(badge(*h, row), toggle->onColor);
            EXPECT_EQ(prefs().getFloat(r.key, -1), 1);
        }
        // The two the engine draws with take effect on this very screen.
        EXPECT_EQ(h->engine().textScale(), Settings::kLargeTextScale);
        EXPECT_TRUE(h->engine().reducedMotion());
        // Sound: the icon is crossed out while it is off.
        EXPECT_FALSE(h->find("Canvas/Rows/Sound/SoundToggle/Off"));
        ASSERT_TRUE(h->tap("Canvas/Rows/Sound/SoundToggle"));
        EXPECT_TRUE(h->find("Canvas/Rows/Sound/SoundToggle/Off"));
    }
    // The next run starts with all of them as they were left, before any screen is opened.
    auto h = run();
    ASSERT_TRUE(h->load("ZW_StartMenu"));
    h->frame();
    EXPECT_EQ(h->engine().textScale(), Settings::kLargeTextScale);
    EXPECT_TRUE(h->engine().reducedMotion());
    EXPECT_TRUE(h->find("Canvas/SoundToggle/Off"));
    EXPECT_EQ(h->find("MenuServices/MenuSound")->getComponent<AudioSource>()->volume, 0);
    ASSERT_TRUE(h->load("ZW_Settings"));
    h->frame();
    for (const Row& r : rows) {
        const std::string row = std::string("Canvas/Rows/") + r.name;
        EXPECT_EQ(label(*h, row + "/State/Text"), "開") << r.name;
        EXPECT_EQ(badge(*h, row), h->find(row)->getComponent<SettingToggle>()->onColor) << r.name;
    }
    // Switched off again, the engine is back to the authored look.
    ASSERT_TRUE(h->tap("Canvas/Rows/LargeText"));
    EXPECT_EQ(badge(*h, "Canvas/Rows/LargeText"), h->find("Canvas/Rows/LargeText")->getComponent<SettingToggle>()->offColor);
    ASSERT_TRUE(h->tap("Canvas/Rows/ReducedMotion"));
    EXPECT_EQ(h->engine().textScale(), 1);
    EXPECT_FALSE(h->engine().reducedMotion());
}

// 關於, from the settings: every licence the repository's files are under is named, and the back
// button and the back key return to the settings.
TEST_F(SettingsScreen, AboutNamesEveryLicenceAndGoesBackToTheSettings) {
    auto h = run();
    ASSERT_TRUE(h->load("ZW_Settings"));
    h->seconds(0.6);
    ASSERT_TRUE(h->tap("Canvas/AboutButton"));
    ASSERT_TRUE(h->runUntil([&] { return h->engine().sceneName() == "ZW_About"; }, 1));
    h->frame();
    std::string shown;
    h->engine().forEachObject(
        [&](GameObject& o) {
            if (auto* t = o.getComponent<Text>()) shown += t->text + "\n";
        },
        false);
    // The licence files beside the assets, by the name the page gives each.
    const std::map<std::string, std::string> names = {
        {"LICENSE", "MIT"}, {"CC-BY-4.0.txt", "CC BY 4.0"}, {"OFL-1.1.txt", "SIL Open Font License 1.1"}};
    const fs::path root = fs::path(assetPath("scenes")).parent_path().parent_path();
    std::vector<fs::path> files = {root / "LICENSE"};
    for (auto& e : fs::directory_iterator(root / "LICENSES")) files.push_back(e.path());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        auto name = names.find(f.filename().string());
        ASSERT_NE(name, names.end()) << "a licence file the page does not know";
        EXPECT_NE(shown.find(name->second), std::string::npos) << shown;
    }

    ASSERT_TRUE(h->tap("Canvas/BackButton"));
    ASSERT_TRUE(h->runUntil([&] { return h->engine().sceneName() == "ZW_Settings"; }, 1));
    h->seconds(0.6);
    ASSERT_TRUE(h->tap("Canvas/AboutButton"));
    ASSERT_TRUE(h->runUntil([&] { return h->engine().sceneName() == "ZW_About"; }, 1));
    h->frame();
    h->key(Key::Escape);
    EXPECT_TRUE(h->runUntil([&] { return h->engine().sceneName() == "ZW_Settings"; }, 1));
}

TEST(PlayerSettings, ASwitchIsOnOnlyWhenStoredAsOne) {
    Harness h;
    setPrefs(nullptr);
    const std::pair<float, bool> stored[] = {
        {1, true}, {0, false}, {0.5f, false}, {7, false}, {std::numeric_limits<float>::infinity(), false}};
    for (auto [value, on] : stored) {
        prefs().setFloat(Settings::kLargeText, value);
        EXPECT_EQ(Settings::isOn(Settings::kLargeText), on) << value;
    }
}

TEST(PlayerSettingsEverywhere, EverySceneAppliesTheTextAndMotionSettingsAsItWakes) {
    Harness h;
    Settings::setOn(Settings::kLargeText, true);
    Settings::setOn(Settings::kReducedMotion, true);
    int scenes = 0;
    for (auto& e : fs::directory_iterator(assetPath("scenes"))) {
        const std::string name = e.path().stem().string();
        h.engine().setTextScale(1);
        h.engine().setReducedMotion(false);
        ASSERT_TRUE(h.load(name)) << name;
        EXPECT_EQ(h.engine().textScale(), Settings::kLargeTextScale) << name;
        EXPECT_TRUE(h.engine().reducedMotion()) << name;
        ++scenes;
    }
    EXPECT_GT(scenes, 45);
    setPrefs(nullptr);
}

TEST(SceneDefaults, ASceneThatSaysNothingGetsTheSettingsAndABackKeyToTheStartMenu) {
    const fs::path dir = fs::temp_directory_path() / ("zw_scene_defaults_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/Bare.json") << R"({"objects": [{"name": "Panel"}]})";
    std::ofstream(dir / "scenes/ZW_StartMenu.json") << R"({"objects": [{"name": "Menu"}]})";
    std::ofstream(dir / "scenes/OwnBack.json")
        << R"({"objects": [{"name": "Quit", "components": [{"type": "HandlingBack"}, {"type": "PlayerSettings"}]}]})";
    {
        Harness h;
        setAssetDir(dir.string());
        Settings::setOn(Settings::kLargeText, true);
        ASSERT_TRUE(h.load("Bare"));
        EXPECT_EQ(h.engine().textScale(), Settings::kLargeTextScale);
        h.key(Key::Escape);
        h.frame();
        EXPECT_EQ(h.engine().sceneName(), "ZW_StartMenu");
        EXPECT_FALSE(h.engine().quitRequested());
        h.key(Key::Escape);  // on the start menu the back key quits
        h.frame();
        EXPECT_TRUE(h.engine().quitRequested());
    }
    {
        Harness h;
        setAssetDir(dir.string());
        ASSERT_TRUE(h.load("OwnBack"));  // a scene's own components do the job, and none is added
        EXPECT_FALSE(h.find("BackToStartMenu"));
        EXPECT_FALSE(h.find("PlayerSettings"));
        h.key(Key::Escape);
        h.frame();
        EXPECT_EQ(h.engine().sceneName(), "OwnBack");
        EXPECT_TRUE(h.engine().quitRequested());
    }
    fs::remove_all(dir);
}

TEST(LevelListCues, TheCountOfOpenLevelsEachOpenLevelsBestScoreAndAScrollBarThatFollowsTheList) {
    Harness h;
    setPrefs(nullptr);
    prefs().setFloat("ZW_Game1HighScore", 2725);
    prefs().setFloat("ZW_Game3HighScore", 1950);
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.frame();
    EXPECT_EQ(label(h, "Canvas/OpenCount"), "已開啟 4/43");
    struct Row {
        int level;
        const char* score;
    };
    for (Row r : {Row{1, "最高分 2725"}, Row{2, "最高分 0"}, Row{3, "最高分 1950"}, Row{4, "最高分 0"}, Row{5, ""}}) {
        const std::string row = "Canvas/LevelList/Content/Button" + std::to_string(r.level);
        EXPECT_EQ(label(h, row + "/Score"), r.score) << r.level;
    }
    // The ladder still writes each open row's first label, the category name.
    EXPECT_EQ(label(h, "Canvas/LevelList/Content/Button2/Label"), "圓形的東西");

    // The thumb is as long against its track as the view against the list, and goes down with it.
    GameObject* track = h.find("Canvas/ScrollTrack");
    ASSERT_TRUE(track);
    auto* view = h.find("Canvas/LevelList")->getComponent<ScrollRect>();
    auto thumbTop = [&] { return h.find("Canvas/ScrollTrack/Thumb")->worldRect(); };
    view->content->setAnchoredPosition({0, 0});
    view->clamp();
    h.frame();
    float shown = 0, down = 0;
    ScrollCue::measure(*view->gameObject(), *view->content, shown, down);
    EXPECT_LT(shown, 0.3f);
    EXPECT_NEAR(thumbTop().h, track->worldRect().h * shown, 1);
    EXPECT_NEAR(thumbTop().y + thumbTop().h, track->worldRect().y + track->worldRect().h, 1);
    view->scrollBy({0, 1e6f});  // to the bottom of the list
    h.frame();
    EXPECT_NEAR(thumbTop().y, track->worldRect().y, 1);
    setPrefs(nullptr);
}

}  // namespace
