// Picking cards, matching pairs, the level-up, the two end sequences with their ads and the
// stored high score.
#include "matching_fixture.h"

#include <functional>

#include "components/play_sound.h"
#include "platform/store/file_prefs.h"
#include "support/read_only_store.h"
#include "platform/ui/widgets.h"

using namespace zw;
using namespace matching_test;
using Elkwood::ELKGameController;

namespace {

// perBoard sets the size of the first board only; the second one can hold more, 6 after a first
// board of 4.
Json textScene(int pairs, int perBoard = 4) {
    Json scene = baseScene();
    controllerJson(scene)["pairsCount"] = perBoard;
    addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(pairs));
    return scene;
}

// Expects a card that is on the board, as neither the card nor its Button is checked for null.
bool interactable(GameObject* card) { return card->getComponent<Button>()->interactable; }

// "<hidden>" stands for a label that is not found, which keeps it apart from one that is shown but
// empty.
std::string labelText(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    return o ? o->getComponent<Text>()->text : "<hidden>";
}

TEST_F(MatchingTest, PickingTheSameCardTwiceWithdrawsTheSelection) {
    ELKGameController& c = start(textScene(8));
    pick("First", 2);
    EXPECT_EQ(animState(card("First", 2)), "PairSelect");
    // firstOfPair tells whether the next pick opens a pair. It is false while one card is held.
    EXPECT_FALSE(c.firstOfPair);
    EXPECT_EQ(c.firstObject, card("First", 2));
    EXPECT_EQ(plays("sounds/click"), 1);
    pick("First", 2);
    EXPECT_EQ(animState(card("First", 2)), "PairIdle");
    // The second tap on the held card puts everything back: the next pick is a first pick again,
    // without a score or a lost pair.
    EXPECT_TRUE(c.firstOfPair);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.pairsLeft, 4);
}

TEST_F(MatchingTest, AWrongPairCostsNothingAndTheNextPickIsAFirstPickAgain) {
    // Six pairs on the board, so that cards 3 and 5 both exist.
    ELKGameController& c = start(textScene(8, 6));
    pick("First", 3);
    // Read after the first pick, so that only the second tap lies between the two readings.
    const float before = c.timeLeft;
    pick("Second", 5);
    EXPECT_EQ(animState(card("First", 3)), "PairWrong");
    EXPECT_EQ(animState(card("Second", 5)), "PairWrong");
    EXPECT_EQ(plays("sounds/wrong"), 1);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(c.pairsLeft, 6);
    EXPECT_NEAR(c.timeLeft, before - 2 * h.frameTime(), 1e-4);  // only the two frames of the tap
    EXPECT_TRUE(c.firstOfPair);
    EXPECT_TRUE(interactable(card("First", 3)));
    pick("Second", 3);
    // Either group may open a pair: firstObject now holds a card of the second group.
    EXPECT_EQ(c.firstObject, card("Second", 3));
    pick("First", 3);  // the second card first works as well
    EXPECT_EQ(c.score, 100);
}

TEST_F(MatchingTest, ARightPairScoresAtOnceAndTheLastOneLevelsUpHalfASecondLater) {
    ELKGameController& c = start(textScene(8));
    // Three of the four pairs, at 100 points each, leave one open and keep the level-up from
    // starting.
    for (int p = 0; p < 3; ++p) match(p);
    EXPECT_EQ(c.score, 300);
    EXPECT_EQ(animState(card("First", 0)), "PairCorrect");
    EXPECT_EQ(animState(card("Second", 0)), "PairCorrect");
    EXPECT_FALSE(interactable(card("First", 0)));
    // A matched card is locked and also loses its click listeners.
    EXPECT_EQ(card("Second", 0)->getComponent<Button>()->onClick.listenerCount(), 0u);
    EXPECT_EQ(plays("sounds/correct"), 3);
    // The selection goes to the last card of the second group that can still be picked.
    GameObject* lastOpen = nullptr;
    // Walks in sibling order and keeps the last hit. With pairs 0 to 2 matched, only card 3 is
    // left.
    for (GameObject* o : h.find("Canvas/Second")->children())
        if (interactable(o)) lastOpen = o;
    EXPECT_EQ(c.eventSystem->currentSelectedGameObject(), lastOpen);

    // Kept as a pointer, because card() could no longer find it once the old board is hidden.
    GameObject* old = card("First", 3);
    match(3);
    EXPECT_EQ(c.score, 400);
    EXPECT_EQ(c.pairsLeft, 0);
    // The score counts at once, but at 0.4 s the old board must still stand; 0.55 s is past the
    // half second.
    h.seconds(0.4);
    EXPECT_TRUE(old->activeSelf());
    EXPECT_EQ(c.currentLevel, 1);
    h.seconds(0.15);
    EXPECT_FALSE(old->activeSelf());
    EXPECT_EQ(c.currentLevel, 2);
    EXPECT_EQ(c.pairsLeft, 4);  // the 4 pairs that were left, not the 6 the board could hold
    EXPECT_NE(card("First", 4), nullptr);
    EXPECT_EQ(plays("sounds/question"), 1);
    // The label counts up over several frames, so it gets a second to reach 400.
    h.seconds(1);
    EXPECT_EQ(labelText(h, "ScoreText"), "400");
}

TEST_F(MatchingTest, TenPairsEndInVictoryWhoseScreenShows1Point2SecondsAfterTheLevelUp) {
    // Ten pairs fill exactly two boards, 4 and then 6. The level-up after the second finds no pair
    // left and ends the game as a victory.
    ELKGameController& c = start(textScene(10));
    for (int p = 0; p < 4; ++p) match(p);
    // The second board appears only after the half-second wait; picking pair 4 earlier would find
    // no card.
    h.seconds(0.55);
    for (int p = 4; p < 10; ++p) match(p);
    h.seconds(0.55);
    EXPECT_TRUE(c.isGameOver);
    EXPECT_EQ(h.find("Canvas/Victory"), nullptr);
    // With the 0.05 s already past the level-up, this makes about 1.3 s, just over the wait of 1.2
    // s.
    h.seconds(1.25);
    ASSERT_NE(h.find("Canvas/Victory"), nullptr);
    EXPECT_EQ(labelText(h, "Canvas/Victory/ScoreTexts/TextScore"), "分數 1000");
    EXPECT_EQ(labelText(h, "Canvas/Victory/ScoreTexts/TextHighScore"), "最高得分 1000");
    EXPECT_EQ(prefs().getFloat("TestSceneHighScore"), 1000);
    EXPECT_EQ(plays("sounds/victory"), 1);
    // A loaded ad is shown whatever the score; one that is not loaded is asked for again.
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    // One load from set-up and one from the end, since the test never completed the first.
    EXPECT_EQ(ads->count("loadInterstitial"), 2);
}

TEST_F(MatchingTest, ImageCardsOfASoundBoardOpenOnlyWhileASoundCardIsPicked) {
    Json scene = baseScene();
    addHolder(scene, "ELKPairsImageSound", "pairsImageSound", imageSoundPairs(4));
    ELKGameController& c = start(scene);
    h.frame();  // the new sound cards start, and each plays its word once
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plays("sounds/words/" + pictures()[size_t(p)].first), 1);
    GameObject* picture = card("First", 1);
    GameObject* sound = card("Second", 1);
    // A picture card shows its image and no sound icon, and a sound card hides its image. Only the
    // first group is locked at the start.
    EXPECT_FALSE(picture->find("Image") == nullptr);
    EXPECT_FALSE(interactable(picture));
    EXPECT_FALSE(picture->find("SoundIcon")->getComponent<Image>()->enabled());
    EXPECT_FALSE(sound->find("Image")->getComponent<Image>()->enabled());
    EXPECT_EQ(sound->getComponent<Elkwood::ELKPlaySound>()->sound->name, "sounds/words/dog");

    pick("First", 1);  // locked: nothing happens
    EXPECT_TRUE(c.firstOfPair);
    pick("Second", 1);
    // The second time for this word: once when the card started and once for the pick.
    EXPECT_EQ(plays("sounds/words/dog"), 2);
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(interactable(card("First", p))) << p;
    pick("Second", 2);                        // a second sound card: no pair, and the pictures lock again
    EXPECT_EQ(plays("sounds/words/dog"), 2);  // a second pick does not play the card
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(interactable(card("First", p))) << p;
    // The failed pair has cleared the selection, so this sound card opens a new pair and unlocks
    // the pictures again.
    pick("Second", 1);
    pick("First", 1);
    EXPECT_EQ(c.score, 100);
    // After a match no sound card is held, so the remaining pictures are locked again.
    EXPECT_FALSE(interactable(card("First", 2)));
}

TEST_F(MatchingTest, WithoutASoundSourceNeitherTheClipsNorTheSoundCardsPlay) {
    Json scene = baseScene();
    // Takes the tag from the sound object, so the controller finds no source although the object
    // is still there.
    scene["objects"][1]["tag"] = "Untagged";
    addHolder(scene, "ELKPairsImageSound", "pairsImageSound", imageSoundPairs(4));
    ELKGameController& c = start(scene);
    h.frame();
    // The sound card has to come first, as the picture is locked until then.
    pick("Second", 0);
    pick("First", 0);
    EXPECT_EQ(c.score, 100);
    // Makes sure that a recorder is listening; without one, an empty list would prove nothing.
    ASSERT_NE(recordingAudio(), nullptr);
    EXPECT_TRUE(recordingAudio()->played.empty());
}

struct AdCase {
    float score;
    bool loaded;
    int shows;
    int loads;  // loads after the first one at set-up
};

TEST_F(MatchingTest, GameOverShowsALoadedAdOnlyFrom1600AndReloadsAMissingOne) {
    // 1599 and 1600 lie on both sides of the limit for a loaded ad. The other two cases have no
    // loaded ad: each asks for a new one and shows none, even at 5000 points.
    for (auto tc :
         {AdCase{1599, true, 0, 0}, AdCase{1600, true, 1, 0}, AdCase{1500, false, 0, 1}, AdCase{5000, false, 0, 1}}) {
        // A new layer for each case, installed before start(), so that the ad is created in it and
        // nothing loaded earlier carries over.
        auto layer = std::make_unique<RecordingAds>();
        ads = layer.get();
        setAds(std::move(layer));
        ELKGameController& c = start(textScene(8));
        if (tc.loaded) {
            // Answers the load request from set-up, so the ad counts as loaded when the game ends.
            ASSERT_TRUE(ads->completeInterstitialLoad(c.interstitial));
        }
        // Drops the calls from set-up, so the counts below hold only what the end of the game did.
        ads->clearCalls();
        c.score = tc.score;
        c.timeLeft = 0.001f;
        // The clock runs out in the first frame, and the screen follows 1.2 s later.
        h.seconds(1.3);
        ASSERT_NE(h.find("Canvas/GameOver"), nullptr);
        EXPECT_EQ(ads->count("showInterstitial"), tc.shows) << tc.score;
        EXPECT_EQ(ads->count("loadInterstitial"), tc.loads) << tc.score;
        EXPECT_EQ(labelText(h, "Canvas/GameOver/ScoreTexts/TextScore"), "分數 " + std::to_string(int(tc.score)));
    }
}

// Counts the writes that reach the store.
class CountingPrefs : public Prefs {
public:
    int writes = 0;

protected:
    // The comma counts the write first and then reports success to the caller.
    bool persistSet(const std::string&, float) override { return ++writes, true; }
};

TEST_F(MatchingTest, OnlyAStrictlyHigherScoreIsStored) {
    // A game of 400 points meets a higher and an equal record. Neither is beaten, so no write is
    // expected in either case; the equal one shows that a tie does not count.
    for (float stored : {500.0f, 400.0f}) {
        auto store = std::make_unique<CountingPrefs>();
        CountingPrefs* counting = store.get();
        setPrefs(std::move(store));
        prefs().setFloat("TestSceneHighScore", stored);
        // Storing the starting value goes through the same store, so the count begins again here.
        counting->writes = 0;
        ELKGameController& c = start(textScene(8));
        for (int p = 0; p < 4; ++p) match(p);  // 400 points
        c.timeLeft = 0.001f;
        h.seconds(1.3);
        EXPECT_EQ(counting->writes, stored < 400 ? 1 : 0) << stored;
        EXPECT_EQ(prefs().getFloat("TestSceneHighScore"), std::max(stored, 400.0f));
        EXPECT_EQ(labelText(h, "Canvas/GameOver/ScoreTexts/TextHighScore"),
                  "最高得分 " + std::to_string(int(std::max(stored, 400.0f))));
    }
}

TEST_F(MatchingTest, AHighScoreTheStoreCannotWriteIsShownAsNotKept) {
    testsupport::ReadOnlyStore file({{"TestSceneHighScore", 100}});
    auto store = std::make_unique<FilePrefs>(file.path());
    // Guards the set-up of the test: if the file could be written, the label below would have no
    // reason to differ.
    ASSERT_FALSE(store->isPersistent());  // opened read-only
    setPrefs(std::move(store));
    ELKGameController& c = start(textScene(8));
    for (int p = 0; p < 4; ++p) match(p);  // 400 points
    c.timeLeft = 0.001f;
    h.seconds(1.3);
    // 400 beats the 100 in the file, so the new score is shown, with a note in brackets saying
    // that it could not be saved.
    EXPECT_EQ(labelText(h, "Canvas/GameOver/ScoreTexts/TextHighScore"), "最高得分 400（無法儲存）");
    // Lets go of the store before the file is opened again, so that the value is read from the
    // file and not from memory.
    setPrefs(nullptr);
    EXPECT_EQ(FilePrefs(file.path()).getFloat("TestSceneHighScore"), 100);
}

TEST_F(MatchingTest, EndScreensWithoutTheirLabelsOrWithoutCanvasSkipTheirStep) {
    // Victory stores nothing unless both of its labels exist.
    Json scene = textScene(4);
    // Canvas, then Victory at index 9, then its ScoreTexts, whose second label is removed.
    scene["objects"][2]["children"][9]["children"][0]["children"].erase(1);  // Victory: no TextHighScore
    ELKGameController& c = start(scene);
    for (int p = 0; p < 4; ++p) match(p);
    // Covers the half second to the level-up and the 1.2 s to the screen, 1.7 s in all.
    h.seconds(2);
    ASSERT_NE(h.find("Canvas/Victory"), nullptr);
    // The label that does exist stays empty too: the whole step is skipped, not just the missing
    // half.
    EXPECT_EQ(labelText(h, "Canvas/Victory/ScoreTexts/TextScore"), "");
    EXPECT_FALSE(prefs().hasKey("TestSceneHighScore"));

    // Without a game-over screen the game still ends, with no ad call and nothing stored.
    Json bare = textScene(8);
    controllerJson(bare)["gameOverCanvas"] = nullptr;
    ELKGameController& d = start(bare);
    // 200 points would beat an empty store, so the missing key at the end shows that storing was
    // skipped, not that the score was too low.
    for (int p = 0; p < 2; ++p) match(p);
    ads->clearCalls();
    d.timeLeft = 0.001f;
    h.seconds(2);
    EXPECT_TRUE(d.isGameOver);
    EXPECT_TRUE(ads->calls().empty());
    EXPECT_FALSE(prefs().hasKey("TestSceneHighScore"));
    (void)c;
}

TEST_F(MatchingTest, WithASecondListFilledTheUsedUpKindBuildsAnEmptyBoardAndTheClockEndsTheGame) {
    Json scene = textScene(4);
    // The image pairs stay unused: TextText is chosen, and the kind does not change when its four
    // pairs are gone.
    addHolder(scene, "ELKPairsImageImage", "pairsImageImage", imageImagePairs(10));
    controllerJson(scene)["time"] = 3;
    ELKGameController& c = start(scene);
    EXPECT_EQ(c.pairsType, "TextText");
    for (int p = 0; p < 4; ++p) match(p);
    h.seconds(0.55);
    EXPECT_EQ(c.currentLevel, 2);
    // Level 2 has no cards and no pairs left, yet this is not a victory. Only the clock can end
    // the game now.
    EXPECT_EQ(c.pairsLeft, 0);
    EXPECT_TRUE(shownCards("First").empty());
    EXPECT_FALSE(c.isGameOver);
    // What is left on the clock, plus the 1.2 s wait and a small margin.
    h.seconds(c.timeLeft + 1.3);
    EXPECT_NE(h.find("Canvas/GameOver"), nullptr);
    EXPECT_EQ(h.find("Canvas/Victory"), nullptr);
}

TEST_F(MatchingTest, TheClockRunningOutDuringALevelUpStillLetsTheLevelUpRun) {
    {
        ELKGameController& c = start(textScene(8));
        for (int p = 0; p < 4; ++p) match(p);
        // Runs out after 0.1 s, well inside the half second that the level-up waits.
        c.timeLeft = 0.1f;
        h.seconds(0.3);
        EXPECT_TRUE(c.isGameOver);
        const float left = c.timeLeft;
        h.seconds(0.3);  // the level-up: a new board and the time bonus behind the game over
        EXPECT_EQ(c.currentLevel, 2);
        // The clock no longer runs after the game is over, so the difference is exactly the 2 s
        // bonus of the level-up.
        EXPECT_NEAR(c.timeLeft, left + 2, 1e-4);
        h.seconds(1);
        EXPECT_NE(h.find("Canvas/GameOver"), nullptr);
        EXPECT_EQ(h.find("Canvas/Victory"), nullptr);
    }
    {
        ELKGameController& c = start(textScene(4));
        for (int p = 0; p < 4; ++p) match(p);
        c.timeLeft = 0.1f;
        // The clock ends the game at 0.1 s, so its screen is due at 1.3 s. The level-up at 0.5 s
        // finds no pairs, and its victory screen is due at 1.7 s. Both come up within 2.5 s.
        h.seconds(2.5);
        EXPECT_NE(h.find("Canvas/GameOver"), nullptr);
        EXPECT_NE(h.find("Canvas/Victory"), nullptr);  // the pair set was used up as well
    }
}

TEST_F(MatchingTest, APauseDuringTheLevelUpWaitStillBringsTheNextBoardAfterUnpause) {
    ELKGameController& c = start(textScene(8));
    for (int p = 0; p < 4; ++p) match(p);
    // Inside the half-second wait, so the pause falls between the last match and the new board.
    h.seconds(0.2);
    c.Pause(true);
    h.seconds(1);
    c.Unpause();
    // Only about 0.3 s of running time surround the pause, less than the half second, yet the
    // board must be there. Pausing through the menu therefore does not hold the wait back for its
    // full length, unlike a time scale of zero alone.
    h.seconds(0.1);
    EXPECT_EQ(c.currentLevel, 2);
    EXPECT_EQ(c.pairsLeft, 4);
    EXPECT_EQ(shownCards("First").size(), 4u);
}

TEST_F(MatchingTest, TheLevelUpAndVictoryWaitsStandStillWhileTheTimeScaleIsZero) {
    struct Case {
        const char* what;
        int pairs;         // the pair set: 8 levels up to a second board, 4 ends in victory
        // 0.2 s lies inside the half second before the level-up; 1.0 s lies between the end of the
        // game at 0.5 s and its screen at 1.7 s.
        double holdAfter;  // seconds after the last match, inside the wait
        std::function<bool(ELKGameController&)> waitIsOver;
    };
    const Case cases[] = {
        {"the level-up", 8, 0.2, [](ELKGameController& c) { return c.currentLevel == 2; }},
        {"the victory screen", 4, 1.0, [&](ELKGameController&) { return h.find("Canvas/Victory") != nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ELKGameController& c = start(textScene(k.pairs));
        for (int p = 0; p < 4; ++p) match(p);
        h.seconds(k.holdAfter);
        // If the wait were already over, the frozen stretch below would prove nothing.
        ASSERT_FALSE(k.waitIsOver(c));
        // Sets the scale directly instead of calling Pause, so the controller's object stays on
        // and only the time stands still.
        Time::setTimeScale(0);
        // Longer than either wait, so a wait that ignored the time scale would run out here.
        h.seconds(3);
        EXPECT_FALSE(k.waitIsOver(c));
        Time::setTimeScale(1);
        // About 0.3 s and 0.7 s of the waits remain, so 2 s leave ample room.
        EXPECT_TRUE(h.runUntil([&] { return k.waitIsOver(c); }, 2));
    }
}

TEST_F(MatchingTest, APauseDuringTheGameOverWaitStillShowsTheEndScreenAfterUnpause) {
    ELKGameController& c = start(textScene(8));
    c.timeLeft = 0.05f;
    // The game ends after 0.05 s, so about 0.15 s of the 1.2 s wait have passed when the pause
    // begins.
    h.seconds(0.2);
    ASSERT_TRUE(c.isGameOver);
    c.Pause(true);
    h.seconds(2);
    EXPECT_EQ(h.find("Canvas/GameOver"), nullptr);
    c.Unpause();
    // The screen is there within 0.1 s of the unpause, although far less than 1.2 s of running
    // time has passed.
    h.seconds(0.1);
    EXPECT_NE(h.find("Canvas/GameOver"), nullptr);
}

}  // namespace
