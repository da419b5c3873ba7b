// The menu scenes as a player meets them: their wiring, the unlock state, the back key, the
// music across loads and keyboard play in the level list.
#include <gtest/gtest.h>

#include "components/global_music.h"
#include "components/play_sound.h"
#include "menus/own_list_entry.h"
#include "menus/scene_loader.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Counts from the last time the record was cleared, so plays from scenes visited earlier in the
// same test are included.
int plays(const std::string& clip) {
    int n = 0;
    for (auto& p : recordingAudio()->played) n += p.clip == clip;
    return n;
}

// The test framework builds a new fixture for each test, so each starts with its own harness. The
// store and the audio record are reached through global functions, so SetUp resets them by hand.
struct MenuScenes : ::testing::Test {
    Harness h;
    void SetUp() override {
        setPrefs(nullptr);
        recordingAudio()->played.clear();
    }
    // Gives null both for a missing object and for one without a loader. Tests that use the result
    // directly rely on the object having been wired.
    SceneLoaderBase* loaderOf(const std::string& path) {
        GameObject* o = h.find(path);
        return o ? o->getComponent<SceneLoaderBase>() : nullptr;
    }
};

// Buttons fall into three groups: the sound switch, the own-list entry with its close button, and
// all others, which must load a scene. A new button that does none of these fails at the loader
// check, with its path in the message.
TEST_F(MenuScenes, EveryMenuLoadsCleanlyAndEveryButtonLoadsWithTheClickSound) {
    for (const char* scene : {"ZW_StartMenu", "ZW_LevelSelect", "ZW_MatchingSelect"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.load(scene));
        h.frame();
        int buttons = 0;
        for (Button* b : h.engine().findComponents<Button>()) {
            ++buttons;
            // The switch loads no scene, so its click comes from a component of its own.
            if (b->gameObject()->name == "SoundToggle") {
                auto* click = b->gameObject()->getComponent<Elkwood::ELKPlaySound>();
                ASSERT_NE(click, nullptr);
                EXPECT_EQ(click->sound->name, "sounds/click");
                continue;
            }
            // The level list's own-list entry and its panel's close button: the entry plays it.
            if (auto own = h.engine().findComponents<OwnListEntry>();
                !own.empty() && (b->gameObject() == own[0]->gameObject() || b->gameObject() == own[0]->closeButton)) {
                ASSERT_TRUE(own[0]->soundOpen);
                EXPECT_EQ(own[0]->soundOpen->name, "sounds/click");
                continue;
            }
            auto* loader = b->gameObject()->getComponent<SceneLoaderBase>();
            ASSERT_NE(loader, nullptr) << b->gameObject()->path();
            ASSERT_TRUE(loader->soundLoad) << b->gameObject()->path();
            EXPECT_EQ(loader->soundLoad->name, "sounds/click");
            // All loaders must share this one source, because it is the one the sound switch turns
            // down. A loader with another source could still click after the sound is switched
            // off.
            EXPECT_EQ(loader->soundSource, h.find("MenuServices/MenuSound"));
        }
        // Without this the loop above would also pass on a scene in which no buttons were found.
        EXPECT_GT(buttons, 3);
        // The harness is shared by the three scenes, so an error logged in an earlier one still
        // counts here.
        EXPECT_EQ(h.log().count(LogLevel::Error), 0);
    }
}

TEST_F(MenuScenes, TheStartMenuLeadsToEachGameAndTheMusicPlaysOnWithoutARestart) {
    struct Route {
        const char* button;
        const char* scene;
    };
    // Each route starts from a newly loaded start menu, so by the end of the test that menu has
    // been entered four times, counting the return by the back button.
    for (Route r :
         {Route{"Canvas/Buttons/QuizButton", "ZW_LevelSelect"}, Route{"Canvas/Buttons/MatchingButton", "ZW_MatchingSelect"},
          Route{"Canvas/Buttons/WheelButton", "ZW_GameWheel"}}) {
        SCOPED_TRACE(r.scene);
        ASSERT_TRUE(h.load("ZW_StartMenu"));
        h.seconds(0.6);  // past the intro
        ASSERT_TRUE(h.tap(r.button));
        // The tap only schedules the load, so the new scene is awaited for up to a second instead
        // of being expected in the same frame.
        EXPECT_TRUE(h.runUntil([&] { return h.engine().sceneName() == r.scene; }, 1));
    }
    // Back from the level select: the first music object of the run still plays, alone.
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.frame();
    ASSERT_TRUE(h.tap("Canvas/BackButton"));
    ASSERT_TRUE(h.runUntil([&] { return h.engine().sceneName() == "ZW_StartMenu"; }, 1));
    h.frames(2);
    auto music = h.engine().findAllWithTag("Music");
    // However often the start menu was entered, only one music object may remain, and the single
    // recorded play below shows that it was never started again.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0]->getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(plays("sounds/music"), 1);
    // Three route buttons and the back button make at least four clicks.
    EXPECT_GE(plays("sounds/click"), 4);
}

TEST_F(MenuScenes, TheSoundIconSilencesTheMusicAndTheButtonSoundsTogether) {
    ASSERT_TRUE(h.load("ZW_StartMenu"));
    h.seconds(0.6);
    ASSERT_TRUE(h.tap("Canvas/SoundToggle"));
    // The default of -1 tells a stored 0 apart from a setting that was never written.
    EXPECT_EQ(prefs().getFloat("SoundVolume", -1), 0);
    EXPECT_EQ(h.find("Music")->getComponent<AudioSource>()->volume, 0);
    EXPECT_EQ(h.find("MenuServices/MenuSound")->getComponent<AudioSource>()->volume, 0);
    // Half opacity is how the icon shows that the sound is off.
    EXPECT_EQ(h.find("Canvas/SoundToggle")->getComponent<Image>()->color.a, 0.5f);
    ASSERT_FALSE(recordingAudio()->played.empty());
    EXPECT_EQ(recordingAudio()->played.back().clip, "sounds/click");
    EXPECT_EQ(recordingAudio()->played.back().volume, 0);  // the click comes after the switch
    // The next menu reads the setting back.
    ASSERT_TRUE(h.load("ZW_MatchingSelect"));
    // No frame is requested after the load, so the stored setting has to be in force by the time
    // the load returns.
    EXPECT_EQ(h.find("MenuServices/MenuSound")->getComponent<AudioSource>()->volume, 0);
    EXPECT_EQ(h.find("Canvas/SoundToggle")->getComponent<Image>()->color.a, 0.5f);
    // A second tap in another menu must undo the first, which shows that the switch started from
    // the stored state and not from "on".
    ASSERT_TRUE(h.tap("Canvas/SoundToggle"));
    EXPECT_EQ(h.find("Music")->getComponent<AudioSource>()->volume, 1);
}

TEST_F(MenuScenes, SoundSwitchedOffInTheMenuStaysOffInTheGames) {
    ASSERT_TRUE(h.load("ZW_StartMenu"));
    h.seconds(0.6);
    ASSERT_TRUE(h.tap("Canvas/SoundToggle"));
    // If the switch stored nothing, the volumes checked below would say nothing about it, so the
    // test stops here.
    ASSERT_EQ(prefs().getFloat("SoundVolume", -1), 0);
    // The object that carries the checked AudioSource differs by game, so each scene names the tag
    // to find it by: the controller for the quiz and wheel scenes, "Sound" for the matching ones.
    struct Game {
        const char* scene;
        const char* sourceTag;
    };
    for (Game g :
         {Game{"ZW_Game1", "GameController"}, Game{"ZW_Game43", "GameController"}, Game{"ZW_GameWheel", "GameController"},
          Game{"ZW_GameImageImageE", "Sound"}, Game{"ZW_GameImageImageN", "Sound"}, Game{"ZW_GameImageImageH", "Sound"},
          Game{"ZW_GameImageSound", "Sound"}}) {
        SCOPED_TRACE(g.scene);
        ASSERT_TRUE(h.load(g.scene));
        h.frame();
        GameObject* source = h.engine().findWithTag(g.sourceTag);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->getComponent<AudioSource>()->volume, 0);
    }
}

TEST_F(MenuScenes, ExitAndTheBackKeyQuitOnTheStartMenuAndTheBackKeyGoesBackFromTheOthers) {
    ASSERT_TRUE(h.load("ZW_StartMenu"));
    h.seconds(0.6);
    ASSERT_TRUE(h.tap("Canvas/ExitButton"));
    EXPECT_TRUE(h.engine().quitRequested());
    for (const char* scene : {"ZW_StartMenu", "ZW_LevelSelect", "ZW_MatchingSelect"}) {
        SCOPED_TRACE(scene);
        // Tapping Exit has already set the quit request on the fixture's engine. Each scene
        // therefore gets a harness of its own, whose request starts out unset.
        Harness each;
        ASSERT_TRUE(each.load(scene));
        each.frame();
        each.key(Key::Escape);
        // The start menu has no screen to go back to, so the key quits there. From the other two
        // it must lead to the start menu without a quit request.
        if (std::string(scene) == "ZW_StartMenu") {
            EXPECT_TRUE(each.engine().quitRequested());
            continue;
        }
        EXPECT_FALSE(each.engine().quitRequested());
        EXPECT_TRUE(each.runUntil([&] { return each.engine().sceneName() == "ZW_StartMenu"; }, 1));
        EXPECT_GE(plays("sounds/click"), 1);
    }
}

TEST_F(MenuScenes, TheLevelListOpensLevelOneAndWiresEveryLevelToItsScene) {
    // A score of 2000 on level 3 opens the levels up to 4, which is the bound checked in the loop.
    prefs().setFloat("ZW_Game3HighScore", 2000);
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.frame();
    for (int n = 1; n <= 43; ++n) {
        SCOPED_TRACE(n);
        GameObject* o = h.find("Canvas/LevelList/Content/Button" + std::to_string(n));
        ASSERT_NE(o, nullptr);
        // Level 1 counts as open without any score, unlike the others, which depend on the ladder.
        EXPECT_EQ(o->getComponent<Button>()->interactable, n <= 4);
        EXPECT_EQ(loaderOf(o->path())->levelName, "ZW_Game" + std::to_string(n));
        EXPECT_EQ(o->find("Badge/Number")->getComponent<Text>()->text, std::to_string(n));
    }
    EXPECT_EQ(h.find("Button4/Label")->getComponent<Text>()->text, "三國演義");
    // A locked level keeps the label from the scene, and its real name appears only once it opens.
    EXPECT_EQ(h.find("Button5/Label")->getComponent<Text>()->text, "尚未解鎖");

    // A locked level does nothing when tapped.
    h.find("Canvas/LevelList")->getComponent<ScrollRect>()->scrollIntoView(h.find("Button5"));
    // The tap has to land, so that the quiet loader is due to the lock and not to a tap that
    // missed. That is why the button was scrolled into view first.
    ASSERT_TRUE(h.tap("Button5"));
    EXPECT_FALSE(loaderOf("Button5")->IsInvoking());
    // The same tap on an open level does schedule a load, which shows that the check on Button5
    // could have failed.
    ASSERT_TRUE(h.tap("Button4"));
    EXPECT_TRUE(loaderOf("Button4")->IsInvoking());
}

TEST_F(MenuScenes, KeyboardPlayScrollsTheSelectedLevelIntoView) {
    // A score on level 42 opens all 43 levels, so no locked button limits where the selection can
    // go.
    prefs().setFloat("ZW_Game42HighScore", 1900);
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.seconds(0.6);
    // Taken once, since only the content moves when the list scrolls and the frame around it stays
    // put.
    Rect view = h.find("Canvas/LevelList")->worldRect();
    auto* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    h.key(Key::Down);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    for (int i = 0; i < 25; ++i) h.key(Key::Down);
    GameObject* selected = events->currentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->name.rfind("Button", 0), 0u);
    // Dropping the six letters of "Button" leaves the level number. The bound is loose on purpose:
    // the selection must be far down the list, on no particular level.
    EXPECT_GE(std::stoi(selected->name.substr(6)), 20);
    // Wholly in view, with room for the focus ring (5 px) drawn around it.
    Rect r = selected->worldRect();
    EXPECT_GE(r.y, view.y + 5);
    EXPECT_LE(r.y + r.h, view.y + view.h - 5);
    // Submit opens it.
    h.key(Key::Return);
    EXPECT_TRUE(selected->getComponent<SceneLoaderBase>()->IsInvoking());
}

TEST_F(MenuScenes, KeysScrollTheLevelListPastTheLastOpenLevelAndBackToTheTop) {
    ASSERT_TRUE(h.load("ZW_LevelSelect"));  // only level 1 is open
    h.seconds(0.6);
    auto* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    Rect view = h.find("Canvas/LevelList")->worldRect();
    // True only if both the top and the bottom edge are inside the list, with half a pixel allowed
    // for rounding.
    auto inView = [&](const char* name) {
        Rect r = h.find(name)->worldRect();
        return r.y >= view.y - 0.5f && r.y + r.h <= view.y + view.h + 0.5f;
    };
    GameObject* first = h.find("Canvas/LevelList/Content/Button1");
    h.key(Key::Down);
    ASSERT_EQ(events->currentSelectedGameObject(), first);  // the first press lands on the list
    // With only level 1 open there is nothing further down to select, so the presses have to
    // scroll the list instead. Sixty are more than enough to reach the end, and the selection
    // stays on level 1 even while it is out of sight.
    for (int i = 0; i < 60; ++i) h.key(Key::Down);
    EXPECT_TRUE(inView("Button43"));
    EXPECT_FALSE(inView("Button1"));
    EXPECT_EQ(events->currentSelectedGameObject(), first);
    // Back up: the list scrolls back, level 1 keeping the selection until it is in sight; then the
    // selection goes on to the own-list entry above it, all of which comes into view.
    int ups = 0;
    // The limit of 60 ends the loop if the selection never leaves level 1, and the checks below
    // then fail instead of the test hanging.
    while (events->currentSelectedGameObject() == first && ups < 60) {
        h.key(Key::Up);
        ++ups;
    }
    // Many presses must have gone into scrolling, so a list that jumps straight back to the top
    // fails.
    EXPECT_GT(ups, 20);
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/LevelList/Content/OwnList"));
    EXPECT_TRUE(inView("OwnList"));
    EXPECT_TRUE(inView("Button1"));
    // The own-list entry is the first thing in the list, so one more press leaves it for the back
    // button.
    h.key(Key::Up);
    EXPECT_EQ(events->currentSelectedGameObject(), h.find("Canvas/BackButton"));
}

TEST_F(MenuScenes, TheListOpensOnTheLastOpenLevelWhichTheFirstKeyPressSelects) {
    // A qualifying score on level 30 makes level 31 the last open one.
    prefs().setFloat("ZW_Game30HighScore", 2000);
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.frames(2);
    Rect view = h.find("Canvas/LevelList")->worldRect();
    GameObject* last = h.find("Canvas/LevelList/Content/Button31");
    // Opening on a level means that its centre matches the centre of the list, to within a pixel.
    EXPECT_NEAR(last->worldRect().center().y, view.center().y, 1);
    // The first press selects the level shown and doesn't step on from it.
    h.key(Key::Down);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), last);
}

TEST_F(MenuScenes, TheLevelListScrollsByWheelAndByDragAndADragIsNoClick) {
    ASSERT_TRUE(h.load("ZW_LevelSelect"));
    h.seconds(0.6);
    GameObject* content = h.find("Canvas/LevelList/Content");
    Vec2 middle = h.find("Canvas/LevelList")->worldRect().center();
    float top = content->anchoredPosition().y;
    h.moveMouse(middle);
    InputDevice::addWheel(-2);
    h.frame();
    float wheeled = content->anchoredPosition().y;
    // Only the direction and a minimum distance are checked, which leaves the exact step of the
    // wheel free to change.
    EXPECT_GT(wheeled, top + 50);

    InputDevice::setMouseButton(0, true);
    // The press gets a frame of its own, so it is registered at the starting point before the
    // pointer moves.
    h.frame();
    // Ten steps of 30 pixels move the pointer by 300, and the content must follow one to one from
    // where the wheel left it, hence wheeled + 300 below.
    for (int i = 1; i <= 10; ++i) {
        h.moveMouse(middle + Vec2{0, 30.0f * float(i)});
        h.frame();
    }
    InputDevice::setMouseButton(0, false);
    h.frame();
    EXPECT_NEAR(content->anchoredPosition().y, wheeled + 300, 1);
    // All loaders are checked, since the pointer may be pressed over one level and let go over
    // another, and neither may start.
    for (auto* loader : h.engine().findComponents<SceneLoaderBase>()) EXPECT_FALSE(loader->IsInvoking());
}

TEST_F(MenuScenes, TheDifficultyScreenOpensEasyAndTheHarderOnesByScore) {
    // 6000 on normal is just enough to open the hard screen and the one before it. Together with
    // Button1, which is open from the start, that makes three.
    prefs().setFloat("ZW_GameImageImageNHighScore", 6000);
    ASSERT_TRUE(h.load("ZW_MatchingSelect"));
    h.frame();
    // Listed in button order, so button k leads to entry k - 1. The fourth stays locked here, but
    // its target scene is checked all the same.
    const char* scenes[] = {"ZW_GameImageImageE", "ZW_GameImageImageN", "ZW_GameImageImageH", "ZW_GameImageSound"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        GameObject* o = h.find("Canvas/Buttons/Button" + std::to_string(k));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getComponent<Button>()->interactable, k <= 3);
        auto* loader = o->getComponent<Elkwood::ELKLoadLevel>();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->levelName, scenes[k - 1]);
    }
}

}  // namespace
