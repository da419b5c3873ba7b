// Sound toggles kept in the store, music that outlives scene loads, one-shot sounds.
#include <gtest/gtest.h>

#include <limits>

#include "components/global_music.h"
#include "components/play_sound.h"
#include "components/sound_toggle.h"
#include "platform/audio/audio.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// A quiz-side toggle icon and the controller's audio source at the given volume.
std::string quizToggleScene(float sourceVolume) {
    // The literal is split so that the volume can be written in: 0.3 becomes 0.300000 and reads
    // back as the same float, which the exact comparisons rely on. The tint is not white, so a
    // change to more than its alpha would show.
    return R"({"objects": [
      {"name": "Controller", "tag": "GameController", "components": [{"type": "AudioSource", "volume": )" +
           std::to_string(sourceVolume) + R"(}]},
      {"name": "Toggle", "components": [{"type": "Image", "materialColor": [0.2, 0.4, 0.6, 1]},
                                        {"type": "OWLToggleSound"}]}]})";
}

struct ToggleCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* what;
    float sourceVolume;
    float stored;  // < 0: no key
    // State and alpha right after the load. In the table the icon is opaque at a volume of exactly
    // 1 and half transparent at any other, such as 0.3 or 0.
    float expectState, expectAlpha;
    // Toggling turns exactly 1 into 0 and any other volume into 1, so 0.3 and 0.5 both go to 1.
    float afterToggle, afterToggleAlpha;
};

class FirstRun : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(FirstRun, ReadsOrStoresTheSettingShowsItOnTheIconAndAppliesIt) {
    Harness h;
    const ToggleCase& c = GetParam();
    // Has to come before the setting is written and the scene loaded: the toggle reads the store
    // during the load, and a case without a stored value counts on finding no key.
    setPrefs(nullptr);
    if (c.stored >= 0) prefs().setFloat("SoundVolume", c.stored);
    // No frame is run after this, so the load alone has to read the setting, tint the icon and set
    // the source.
    h.loadText(quizToggleScene(c.sourceVolume));
    auto* toggle = h.find("Toggle")->getComponent<Owlery::Types::OWLToggleSound>();
    auto* icon = h.find("Toggle")->getComponent<Image>();
    auto* source = h.find("Controller")->getComponent<AudioSource>();
    EXPECT_EQ(toggle->soundObject, h.find("Controller"));
    // The fallback of -1 is no expected state, so a key that was not written fails here. In the
    // case that stores 7, the source's own 0.3 replaces it.
    EXPECT_EQ(prefs().getFloat("SoundVolume", -1), c.expectState);
    // The three colour channels stay as the scene gave them; the setting shows in the alpha alone.
    EXPECT_EQ(icon->color, (Color{0.2f, 0.4f, 0.6f, c.expectAlpha}));
    EXPECT_EQ(source->volume, c.expectState);

    toggle->ToggleSound();
    EXPECT_EQ(prefs().getFloat("SoundVolume", -1), c.afterToggle);
    EXPECT_EQ(icon->color.a, c.afterToggleAlpha);
    EXPECT_EQ(source->volume, c.afterToggle);
}

INSTANTIATE_TEST_SUITE_P(Toggle, FirstRun,
                         ::testing::Values(ToggleCase{"sourceAtOne", 1, -1, 1, 1, 0, 0.5f},
                                           ToggleCase{"sourceAtPointThree", 0.3f, -1, 0.3f, 0.5f, 1, 1},
                                           ToggleCase{"storedOff", 1, 0, 0, 0.5f, 1, 1},
                                           ToggleCase{"storedNeitherVolume", 1, 0.5f, 0.5f, 0.5f, 1, 1},
                                           // Values no toggle or source can have read as absent.
                                           ToggleCase{"storedNotAVolume", 0.3f, 7, 0.3f, 0.5f, 1, 1},
                                           ToggleCase{"storedNaN", 1, std::numeric_limits<float>::quiet_NaN(), 1, 1, 0,
                                                      0.5f}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST(Toggle, WithoutTaggedObjectOrIconTheSettingIsStillReadAndStored) {
    Harness h;
    setPrefs(nullptr);
    // Stored as off, so that the toggle's state of 0 can only come from the store: there is no
    // source to take a volume from.
    prefs().setFloat("SoundVolume", 0);
    h.loadText(R"({"objects": [{"name": "Toggle", "components": [{"type": "ELKToggleSound"}]}]})");
    auto* toggle = h.find("Toggle")->getComponent<Elkwood::ELKToggleSound>();
    EXPECT_EQ(toggle->soundObject, nullptr);
    EXPECT_EQ(toggle->currentState, 0);
    toggle->ToggleSound();
    EXPECT_EQ(prefs().getFloat("SoundVolume", -1), 1);
    // A source tagged later is found by the next SetSound.
    h.loadText(R"({"objects": [{"name": "Late", "tag": "Untagged", "components": [{"type": "AudioSource", "volume": 0.7}]},
                               {"name": "Toggle", "components": [{"type": "ELKToggleSound"}]}]})");
    // Fetched again because the load replaced the scene, and the earlier pointer belonged to an
    // object of the old one.
    toggle = h.find("Toggle")->getComponent<Elkwood::ELKToggleSound>();
    // The object is untagged in the scene text, so the toggle cannot find it during the load; the
    // tag has to be set before SetSound looks again.
    h.find("Late")->tag = "Sound";
    toggle->SetSound();
    // The stored 1 wins over the 0.7 the source came with.
    EXPECT_EQ(h.find("Late")->getComponent<AudioSource>()->volume, 1);
}

TEST(Toggle, TheQuizAndMatchingSidesShareOneSettingFromTheNextSceneLoad) {
    Harness h;
    setPrefs(nullptr);
    h.loadText(quizToggleScene(1));
    // With a fresh store and a source at 1 the setting starts at 1, so this one toggle stores 0.
    // The next scene's source asks for 1 and is brought down to 0 by the other toggle class.
    h.find("Toggle")->getComponent<Owlery::Types::OWLToggleSound>()->ToggleSound();
    h.loadText(R"({"objects": [
      {"name": "Speaker", "tag": "Sound", "components": [{"type": "AudioSource", "volume": 1}]},
      {"name": "Toggle", "components": [{"type": "Image"}, {"type": "ELKToggleSound"}]}]})");
    EXPECT_EQ(h.find("Speaker")->getComponent<AudioSource>()->volume, 0);
    EXPECT_EQ(h.find("Toggle")->getComponent<Image>()->color.a, 0.5f);
}

TEST(Toggle, StartSoundPlaysTheControlledSourceFromTheBeginning) {
    Harness h;
    setPrefs(nullptr);
    // The recording outlives a single test, so it is emptied before the load to count just this
    // scene's plays.
    recordingAudio()->played.clear();
    h.loadText(R"({"objects": [
      {"name": "Speaker", "tag": "Sound", "components": [{"type": "AudioSource", "clip": "sounds/music", "volume": 1}]},
      {"name": "Toggle", "components": [{"type": "ELKToggleSound"}]}]})");
    // The source does not ask to play on awake, so the one recorded play must come from this call.
    h.find("Toggle")->getComponent<Elkwood::ELKToggleSound>()->StartSound();
    ASSERT_EQ(recordingAudio()->played.size(), 1u);
    EXPECT_EQ(recordingAudio()->played[0].clip, "sounds/music");
}

// Not valid JSON until musicScene has put a number in place of TIME.
const char* kMusicScene = R"({"objects": [
  {"name": "Music", "tag": "Music", "components": [
    {"type": "OWLGlobalMusic", "instanceTime": TIME},
    {"type": "AudioSource", "clip": "sounds/music", "loop": true, "playOnAwake": true}]},
  {"name": "Menu"}]})";

std::string musicScene(float instanceTime) {
    std::string s = kMusicScene;
    // The search is case-sensitive, so it passes over the field name instanceTime and finds the
    // placeholder.
    return s.replace(s.find("TIME"), 4, std::to_string(instanceTime));
}

// Counts starts, not sources playing now: a newcomer that began to play and was then destroyed
// would still raise the number.
int musicPlays() {
    int n = 0;
    for (auto& p : recordingAudio()->played) n += p.clip == "sounds/music";
    return n;
}

TEST(Music, SurvivesASceneLoadAndTheNewcomerDestroysItself) {
    Harness h;
    recordingAudio()->played.clear();
    h.loadText(musicScene(0));
    h.frame();
    // Stays valid across the next load because the music object is kept; that lets the test
    // compare addresses afterwards.
    GameObject* first = h.find("Music");
    EXPECT_TRUE(first->keepOnLoad());
    ASSERT_EQ(musicPlays(), 1);

    h.loadText(musicScene(0), "Next");
    // Gives the second scene's music object time to remove itself, since an object destroyed
    // during a frame goes at the end of that frame.
    h.frames(2);
    EXPECT_NE(h.find("Menu"), nullptr);
    auto music = h.engine().findAllWithTag("Music");
    ASSERT_EQ(music.size(), 1u);
    // One object alone is not enough: it has to be the old one, still playing, with no second
    // start recorded.
    EXPECT_EQ(music[0], first);
    EXPECT_TRUE(first->getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(musicPlays(), 1);
}

TEST(Music, EveryMusicObjectWithATimeAboveZeroLetsTheNewcomerLive) {
    Harness h;
    // The same two loads as in the test above, but with an instance time of 5 in place of 0, leave
    // two tagged objects.
    h.loadText(musicScene(5));
    h.frame();
    h.loadText(musicScene(5), "Next");
    h.frame();
    EXPECT_EQ(h.engine().findAllWithTag("Music").size(), 2u);
}

TEST(OneShot, PlaysOnTheTaggedSourceOverWhatItPlaysAndTheQuizSideLeavesItsPitch) {
    Harness h;
    recordingAudio()->played.clear();
    h.loadText(R"({"objects": [
      {"name": "Controller", "tag": "GameController", "components": [{"type": "AudioSource", "clip": "sounds/music", "loop": true, "playOnAwake": true}]},
      {"name": "Speaker", "tag": "Sound", "components": [{"type": "AudioSource"}]},
      {"name": "Exact", "components": [{"type": "OWLPlaySound", "sound": "sounds/correct", "pitchRange": [1, 1]}]},
      {"name": "Ranged", "components": [{"type": "OWLPlaySound", "sound": "sounds/wrong", "playOnStart": false, "pitchRange": [0.5, 0.6]}]},
      {"name": "Card", "components": [{"type": "ELKPlaySound", "sound": "sounds/click", "playOnStart": false}]},
      {"name": "Silent", "components": [{"type": "ELKPlaySound", "sound": "sounds/click", "soundSourceTag": "Nobody"}]}]})");
    h.frame();
    // A reference to the live recording, so the sizes checked further down grow with each play.
    auto& played = recordingAudio()->played;
    // Silent also plays on start by default, but no object has its tag, so it adds nothing to the
    // two.
    ASSERT_EQ(played.size(), 2u);  // the controller's music, then the start sound
    EXPECT_EQ(played[1].clip, "sounds/correct");
    EXPECT_EQ(played[1].pitch, 1);
    auto* controller = h.find("Controller")->getComponent<AudioSource>();
    EXPECT_TRUE(controller->isPlaying());

    h.find("Ranged")->getComponent<Owlery::OWLPlaySound>()->PlaySound();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_GE(played[2].pitch, 0.5f);
    EXPECT_LE(played[2].pitch, 0.6f);
    // The drawn pitch stays on the controller's source after the one-shot, and that source is also
    // the one playing the music.
    EXPECT_EQ(controller->pitch, played[2].pitch);

    auto* card = h.find("Card")->getComponent<Elkwood::ELKPlaySound>();
    // Its own clip and then a given clip are recorded; the null clip is not, which makes 3 + 2 =
    // 5.
    card->PlaySoundCurrent();
    card->PlaySound(loadAudioClip("sounds/victory"));
    card->PlaySound(nullptr);
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[3].clip, "sounds/click");
    EXPECT_EQ(played[4].clip, "sounds/victory");
    EXPECT_EQ(h.find("Speaker")->getComponent<AudioSource>()->pitch, 1);
}

}  // namespace
