// Scene loading with its delay and sound, the pause component and the back key.
#include <gtest/gtest.h>

#include "menus/handling_back.h"
#include "menus/pause.h"
#include "menus/scene_loader.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/headless/harness.h"

using namespace zw;

namespace {

// Stands in for a game controller and counts how often the StartGame message reaches it.
class StartProbe : public Component {
public:
    int starts = 0;
    // Registers the method under its name, which is how a message sent by name finds it.
    static void describe(TypeBuilder<StartProbe>& b) { b.op("StartGame", &StartProbe::StartGame); }
    void StartGame() { ++starts; }
};
// Runs during static initialisation, so the type name is known before any test loads a scene text
// that uses it.
const Registration<StartProbe> regProbe{"StartProbe"};

int plays(const std::string& clip) {
    int n = 0;
    for (auto& p : recordingAudio()->played) n += p.clip == clip;
    return n;
}

struct LoaderTest : ::testing::Test {
    Harness h;
    SceneLoaderBase* loader = nullptr;
    void SetUp() override {
        // Must come before the load, because LoaderMenu is found in the tests' own asset folder.
        setAssetDir(std::string(ZW_TEST_DIR) + "/menus/assets");
        recordingAudio()->played.clear();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // loader without checking it.
        ASSERT_TRUE(h.load("LoaderMenu"));
        loader = h.find("Loader")->getComponent<SceneLoaderBase>();
        // The clip is built by hand after the load. Its name is what the audio record stores, so
        // it must match the string given to plays().
        loader->soundLoad = std::make_shared<AudioClip>(AudioClip{"sounds/click", "click.wav"});
        h.frame();
    }
    // The asset directory is global, so it is cleared again and later tests do not look for their
    // scenes in this folder.
    void TearDown() override { setAssetDir(""); }
};

TEST_F(LoaderTest, APressWhilePausedRestoresTimeAtOncePlaysTheSoundAndLoadsAfterTheDelay) {
    EXPECT_EQ(loader->soundSource, h.find("Speaker"));
    // A delay counted in scaled time would stand still at 0, so the press has to set time going
    // again for the load to come due.
    h.engine().setTimeScale(0);
    ASSERT_TRUE(h.tap("Canvas/Go"));
    EXPECT_EQ(h.engine().timeScale(), 1);
    EXPECT_EQ(plays("sounds/click"), 1);
    // The two waits bracket the delay: at 0.8 s the old scene is still there, and at 1.05 s the
    // new one has replaced it.
    h.seconds(0.8);
    EXPECT_EQ(h.engine().sceneName(), "LoaderMenu");
    h.seconds(0.25);
    EXPECT_EQ(h.engine().sceneName(), "LoaderTarget");
    EXPECT_NE(h.find("Arrived"), nullptr);
}

TEST_F(LoaderTest, TwoPressesScheduleTwoLoadsAndTheFirstReplacesTheScene) {
    loader->LoadLevel();
    h.seconds(0.5);
    // The first load comes due about 1 s after the start and this one about half a second later.
    // The check at 1.05 s therefore falls between the two.
    loader->LoadLevel();
    EXPECT_EQ(plays("sounds/click"), 2);
    h.seconds(0.55);
    ASSERT_EQ(h.engine().sceneName(), "LoaderTarget");
    // The second run went with the old scene: the new one is not loaded again.
    GameObject* arrived = h.find("Arrived");
    // The new name is a marker. Loading the scene again would build a fresh Arrived and lose it.
    arrived->name = "Marked";
    // Runs on to about 2.05 s, well past the time the second load would have come due.
    h.seconds(1);
    EXPECT_NE(h.find("Marked"), nullptr);
}

TEST_F(LoaderTest, RestartLoadsTheCurrentSceneAgainAndTheDelayedStepsCanBeCalledDirectly) {
    // Marks the present copy of the scene, so that a reload can be told from a scene that simply
    // stayed.
    h.find("Canvas/Go")->name = "Marked";
    loader->RestartLevel();
    h.seconds(1.05);
    EXPECT_EQ(h.engine().sceneName(), "LoaderMenu");
    EXPECT_EQ(h.find("Canvas/Marked"), nullptr);
    EXPECT_NE(h.find("Canvas/Go"), nullptr);

    // Wired directly, the step runs at once and silently.
    recordingAudio()->played.clear();
    // The restart replaced the scene and the loader with it. The fixture's pointer is stale by
    // now, so the component is looked up again.
    h.find("Loader")->getComponent<SceneLoaderBase>()->ExecuteLoadLevel();
    // No frame has run since the call, so the scene changes within ExecuteLoadLevel itself.
    EXPECT_EQ(h.engine().sceneName(), "LoaderTarget");
    EXPECT_EQ(plays("sounds/click"), 0);
}

TEST_F(LoaderTest, LoadURLHandsTheAddressToTheSystemAfterTheDelay) {
    loader->urlName = "not an address";  // refused by the system opener, which logs it
    loader->LoadURL();
    h.seconds(0.9);
    // The logged refusal is the sign that the address was handed over: absent at 0.9 s and present
    // at 1.05 s.
    EXPECT_FALSE(h.log().contains(LogLevel::Error, "not an address"));
    h.seconds(0.15);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "not an address"));
}

TEST(LoaderStartGame, MessagesTheTaggedControllerAndOtherwiseDoesNothing) {
    Harness h;
    h.loadText(R"({"objects": [
      {"name": "Controller", "tag": "GameController", "components": [{"type": "StartProbe"}, {"type": "AudioSource"}]},
      {"name": "Loader", "components": [{"type": "OWLLoadLevel"}]}]})");
    h.frame();
    auto* loader = h.find("Loader")->getComponent<Owlery::OWLLoadLevel>();
    // The scene text names neither object. The loader finds the controller by its tag and takes
    // the AudioSource there as its sound source.
    EXPECT_EQ(loader->gameController, h.find("Controller"));
    EXPECT_EQ(loader->soundSource, h.find("Controller"));
    loader->StartGame();
    EXPECT_EQ(h.find("Controller")->getComponent<StartProbe>()->starts, 1);

    // A controller without the operation: the platform reports the message without a receiver.
    h.loadText(R"({"objects": [{"name": "Other"},
      {"name": "Controller", "tag": "GameController"},
      {"name": "Loader", "components": [{"type": "OWLLoadLevel", "gameController": "@Other"}]}]})");
    h.frame();
    loader = h.find("Loader")->getComponent<Owlery::OWLLoadLevel>();
    // The tagged object wins over the value written in the scene, which pointed at Other.
    EXPECT_EQ(loader->gameController, h.find("Controller"));
    loader->StartGame();
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "SendMessage StartGame has no receiver"));

    // No tagged controller: the scene's value stays; none at all and nothing happens.
    h.loadText(R"({"objects": [{"name": "Loader", "components": [{"type": "ELKLoadLevel"}]}]})");
    h.frame();
    // The log still holds the error provoked above, so only a rise in the count would matter here.
    int errors = h.log().count(LogLevel::Error);
    h.find("Loader")->getComponent<Elkwood::ELKLoadLevel>()->StartGame();
    EXPECT_EQ(h.log().count(LogLevel::Error), errors);
}

TEST(LoaderExit, ExitGameQuitsAtOnceAndTheBackKeyQuitsOnRelease) {
    Harness h;
    h.loadText(R"({"objects": [{"name": "Loader", "components": [{"type": "OWLLoadLevel"}, {"type": "HandlingBack"}]}]})");
    h.frame();
    h.find("Loader")->getComponent<Owlery::OWLLoadLevel>()->ExitGame();
    EXPECT_TRUE(h.engine().quitRequested());

    // The first engine already has a quit request, so the key needs an engine of its own.
    Harness back;
    back.loadText(R"({"objects": [{"name": "Back", "components": [{"type": "HandlingBack"}]}]})");
    back.setKey(Key::Escape, true);
    // Holding the key for 30 frames must not quit. Only the release that follows does.
    back.frames(30);
    EXPECT_FALSE(back.engine().quitRequested());
    back.setKey(Key::Escape, false);
    back.frame();
    EXPECT_TRUE(back.engine().quitRequested());
}

TEST(Pause, FreezesOnStartAndASecondPauseRemembersZeroUntilALoadRestoresTime) {
    Harness h;
    // A scale other than 1 shows that the pause remembers the value it found and does not just
    // fall back to normal speed.
    h.engine().setTimeScale(0.5f);
    h.loadText(R"({"objects": [{"name": "Pause", "components": [{"type": "OWLPause"}, {"type": "ELKLoadLevel"}]}]})");
    h.frame();
    auto* pause = h.find("Pause")->getComponent<Owlery::OWLPause>();
    EXPECT_EQ(h.engine().timeScale(), 0);
    EXPECT_EQ(pause->prevTimeScale, 0.5f);
    pause->Resume();
    EXPECT_EQ(h.engine().timeScale(), 0.5f);

    pause->Pause();
    // The second call stores the current scale, which is already 0, over the remembered 0.5.
    // Resume then sets 0, and the game stays frozen.
    pause->Pause();
    pause->Resume();
    EXPECT_EQ(h.engine().timeScale(), 0);
    h.find("Pause")->getComponent<Elkwood::ELKLoadLevel>()->RestartLevel();
    // Checked straight after the call, before the delay runs out. The scale becomes 1, not the 0.5
    // in force before the pauses.
    EXPECT_EQ(h.engine().timeScale(), 1);

    Harness off;
    off.loadText(R"({"objects": [{"name": "Pause", "components": [{"type": "OWLPause", "pauseOnStart": false}]}]})");
    off.frame();
    EXPECT_EQ(off.engine().timeScale(), 1);
}

}  // namespace
