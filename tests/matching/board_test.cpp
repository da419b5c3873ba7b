// Pair sets, holders and shuffles, and the boards built from them level after level.
#include "matching_fixture.h"

#include <map>
#include <set>

#include "platform/core/random.h"
#include "platform/ui/widgets.h"

using namespace zw;
using namespace matching_test;
using Elkwood::ELKGameController;
using Elkwood::Types::PairTextText;

namespace {

// Starts the matching game from altered copies of a base scene and checks how its pair lists
// become boards of cards. A test edits the JSON first, since the controller deals its first board
// during start; match(p) then clears pair p, and a short wait brings the next level. Slots 2p and
// 2p + 1 of pairsArray hold the two cards of a board's pair p, the first under First and the
// second under Second. This helper turns those slots into names, so a whole board can be compared
// at once.
std::vector<std::string> names(const std::vector<GameObject*>& cards) {
    std::vector<std::string> out;
    // A slot without a card becomes "-", which keeps the positions of a partly filled board
    // visible.
    for (GameObject* c : cards) out.push_back(c ? c->name : "-");
    return out;
}

// The child must exist on the card, as the result of find is used directly; the same goes for
// image below.
Text* text(GameObject* card, const char* child) { return card->find(child)->getComponent<Text>(); }
Image* image(GameObject* card, const char* child) { return card->find(child)->getComponent<Image>(); }

TEST_F(MatchingTest, HoldersHandOverTheirOwnListAndAnEmptyOneStillReplaces) {
    Json scene = baseScene();
    controllerJson(scene)["pairsTextText"] = textTextPairs(3);  // lost to the empty holder below
    controllerJson(scene)["randomizePairs"] = true;
    addHolder(scene, "ELKPairsImageImage", "pairsImageImage", imageImagePairs(5));
    addHolder(scene, "ELKPairsTextText", "pairsTextText", Json::array());
    ELKGameController& c = start(scene);
    auto* holder = c.gameObject()->getComponent<Elkwood::ELKPairsImageImage>();
    EXPECT_EQ(c.pairsImageImage, holder->pairsImageImage);  // one shared list, shuffled for both
    EXPECT_TRUE(c.pairsTextText->empty());
    // The empty text list is added last, yet it does not decide the type: the list that has pairs
    // does.
    EXPECT_EQ(c.pairsType, "ImageImage");
}

TEST_F(MatchingTest, AHolderWithoutAControllerBesideItChangesNothing) {
    Json scene = baseScene();
    controllerJson(scene)["pairsTextText"] = textTextPairs(4);
    // The loose holder's list is empty, so had it reached the controller, the four pairs set above
    // would be gone.
    scene["objects"].push_back(
        {{"name", "Loose"},
         {"components", Json::array({{{"type", "ELKPairsTextText"}, {"pairsTextText", Json::array()}}})}});
    ELKGameController& c = start(scene);
    EXPECT_EQ(c.pairsTextText->size(), 4u);
    EXPECT_EQ(c.pairsType, "TextText");
}

TEST_F(MatchingTest, ShufflesKeepShortListsAndGiveEveryOrderTheSameChance) {
    ELKGameController& c = start(baseScene());
    auto empty = makeList<PairTextText>();
    // The shuffle works on the list passed in, so the results are read from the caller's own list
    // after the call.
    c.call("ShuffleTextTextPairs", Arg(empty));
    EXPECT_TRUE(empty->empty());
    auto one = makeList<SpriteRef>();
    one->push_back(loadSprite("images/cat"));
    c.call("ShuffleSpritePairs", Arg(one));
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0]->name, "images/cat");
    EXPECT_EQ(c.index, 1);

    // Three pairs: each of the six orders about 1000 times in 6000 shuffles. A biased swap (j
    // drawn from the whole list, or never j = i) leaves orders far off or missing.
    std::map<std::string, int> seen;
    for (int n = 0; n < 6000; ++n) {
        // A new list each time, so every shuffle starts from a, b, c. Shuffling one list again and
        // again would blend the results and hide a bias.
        auto list = makeList<PairTextText>();
        for (const char* t : {"a", "b", "c"}) list->push_back({t, t});
        c.call("ShuffleTextTextPairs", Arg(list));
        std::string order;
        for (auto& p : *list) order += p.firstText;
        ++seen[order];
    }
    ASSERT_EQ(seen.size(), 6u);
    // 6000 / 6 = 1000 for each order, with a standard deviation of about 29, so the margin of 120
    // is about four of them.
    for (auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 120) << order;
}

TEST_F(MatchingTest, TenPairsMakeBoardsOfFourAndSixThenTheListIsUsedUp) {
    Json scene = baseScene();
    addHolder(scene, "ELKPairsImageText", "pairs", imageTextPairs(10));
    ELKGameController& c = start(scene);
    ASSERT_EQ(c.pairsArray.size(), 8u);
    EXPECT_EQ(names(c.pairsArray),
              (std::vector<std::string>{"Pair0", "Pair0", "Pair1", "Pair1", "Pair2", "Pair2", "Pair3", "Pair3"}));
    // currentPair is the index of the next pair to deal, while pairsLeft counts the pairs still to
    // be matched on this board.
    EXPECT_EQ(c.currentPair, 4);
    EXPECT_EQ(c.pairsLeft, 4);
    EXPECT_TRUE(c.firstOfPair);
    EXPECT_EQ(c.pairsArray[0]->parent()->name, "First");
    EXPECT_EQ(c.pairsArray[1]->parent()->name, "Second");
    EXPECT_FALSE(h.find("Canvas/Card"));  // the template is hidden
    // The selection ends on the last card dealt.
    EXPECT_EQ(c.eventSystem->currentSelectedGameObject(), c.pairsArray[7]);

    for (int p = 0; p < 4; ++p) match(p);
    // The next board is not there at once after the last match; this wait gives the level change
    // time to happen.
    h.seconds(0.6);
    EXPECT_EQ(c.pairsCount, 6);
    ASSERT_EQ(c.pairsArray.size(), 12u);
    EXPECT_EQ(c.pairsArray[0]->name, "Pair4");
    EXPECT_EQ(c.pairsArray[11]->name, "Pair9");
    EXPECT_EQ(c.currentPair, 10);
    EXPECT_EQ(c.pairsLeft, 6);
    EXPECT_EQ(shownCards("First").size(), 6u);
    // childCount includes hidden cards: 4 from the first board and 6 from the second make 10,
    // while shownCards above finds only the 6.
    EXPECT_EQ(h.find("Canvas/First")->childCount(), 10);  // the first board's cards stay, hidden
    EXPECT_EQ(h.find("LevelText")->getComponent<Text>()->text, "Level 2");
}

TEST_F(MatchingTest, FivePairsLeaveTheSecondBoardWithOnePairAndEmptySlots) {
    Json scene = baseScene();
    addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(5));
    ELKGameController& c = start(scene);
    for (int p = 0; p < 4; ++p) match(p);
    h.seconds(0.6);
    ASSERT_EQ(c.pairsArray.size(), 12u);
    // The second board asks for six pairs and so has 12 slots, but only Pair4 is left: two slots
    // are filled and ten stay empty.
    EXPECT_EQ(names(c.pairsArray),
              (std::vector<std::string>{"Pair4", "Pair4", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // Counts the pairs really dealt, not the six the board has room for.
    EXPECT_EQ(c.pairsLeft, 1);
    EXPECT_EQ(c.currentPair, 5);
}

// Each block starts a scene of its own with another kind of pair, so cards must be fetched again
// after each start.
TEST_F(MatchingTest, CardsAreFilledForTheirKind) {
    {
        Json scene = baseScene();
        addHolder(scene, "ELKPairsImageText", "pairs", imageTextPairs(4));
        start(scene);
        GameObject* picture = card("First", 1);
        GameObject* word = card("Second", 1);
        EXPECT_TRUE(picture->getComponent<Image>()->enabled());
        // Compared by file, because this sprite's name is the word shown on the matching card, not
        // its path.
        EXPECT_EQ(image(picture, "Image")->sprite->file, loadSprite("images/dog")->file);
        EXPECT_FALSE(text(picture, "Text")->enabled());
        EXPECT_EQ(text(picture, "Text2")->text, "Text1");
        EXPECT_FALSE(image(word, "Image")->enabled());
        EXPECT_TRUE(text(word, "Text")->enabled());
        EXPECT_EQ(text(word, "Text")->text, "狗");  // the sprite's own name
        EXPECT_EQ(text(word, "Text2")->text, "Text2");
    }
    {
        Json scene = baseScene();
        addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(4));
        start(scene);
        for (const char* g : {"First", "Second"}) {
            // Index 2 is the third pair, whose texts are A2 and B2.
            EXPECT_FALSE(image(card(g, 2), "Image")->enabled());
            EXPECT_TRUE(text(card(g, 2), "Text")->enabled());
            EXPECT_EQ(text(card(g, 2), "Text2")->text, "A2") << g;  // both show the first text
        }
        EXPECT_EQ(text(card("First", 2), "Text")->text, "A2");
        EXPECT_EQ(text(card("Second", 2), "Text")->text, "B2");
    }
    {
        Json scene = baseScene();
        addHolder(scene, "ELKPairsImageImage", "pairsImageImage", imageImagePairs(4));
        start(scene);
        EXPECT_EQ(image(card("First", 0), "Image")->sprite->name, "images/cat");
        EXPECT_EQ(image(card("Second", 0), "Image")->sprite->name, "images/dog");
        for (const char* g : {"First", "Second"}) {
            EXPECT_TRUE(image(card(g, 0), "Image")->enabled());
            EXPECT_FALSE(text(card(g, 0), "Text")->enabled());
            EXPECT_FALSE(image(card(g, 0), "SoundIcon")->enabled());
        }
    }
}

TEST_F(MatchingTest, WithoutATemplateOnlyTheLevelLabelChanges) {
    Json scene = baseScene();
    // Without a template no card can be made, so the slots stay empty and no pair is taken from
    // the list of four.
    controllerJson(scene)["defaultButton"] = nullptr;
    controllerJson(scene)["levelNamePrefix"] = "關卡";
    addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(4));
    ELKGameController& c = start(scene);
    EXPECT_EQ(h.find("LevelText")->getComponent<Text>()->text, "關卡 1");
    EXPECT_TRUE(c.pairsArray.empty());
    EXPECT_EQ(c.currentPair, 0);
    EXPECT_EQ(c.pairsLeft, 0);
}

// A board of one pair mixes only in the pass k = 1, which draws slot 0 twice: the first card
// ends last in its group, and the second card (slot 1, never drawn) stays where it was put.
TEST(MatchingMix, OnePairBoardMovesOnlyTheFirstCardFirstThenLast) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        // A fixture built by hand, so that each seed gets a fresh one inside a single test.
        // TestBody is pure virtual in the base and needs a body, and SetUp and TearDown have to be
        // called explicitly.
        struct Run : MatchingTest {
            void TestBody() override {}
        } run;
        run.SetUp();
        // Seeded before start, because the mixing happens while the first board is dealt. The
        // result must be the same for all twelve seeds.
        Random::seed(seed);
        Json scene = baseScene();
        // A second child in each group makes the order visible; with the card alone, first and
        // last would be the same place.
        for (int g : {4, 5}) scene["objects"][2]["children"][size_t(g)]["children"] = Json::array({label("Decor")});
        controllerJson(scene)["pairsCount"] = 1;  // two slots
        addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(1));
        run.start(scene);
        EXPECT_EQ(run.shownCards("First"), (std::vector<std::string>{"Decor", "Pair0"})) << seed;
        EXPECT_EQ(run.shownCards("Second"), (std::vector<std::string>{"Decor", "Pair0"})) << seed;
        run.TearDown();
    }
}

TEST_F(MatchingTest, MixingReordersCardsOnlyInsideTheirOwnGroup) {
    std::set<std::vector<std::string>> orders;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Random::seed(seed);
        Json scene = baseScene();
        controllerJson(scene)["pairsCount"] = 6;
        addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(6));
        start(scene);
        auto first = shownCards("First"), second = shownCards("Second");
        ASSERT_EQ(first.size(), 6u);
        ASSERT_EQ(second.size(), 6u);
        // Both cards of a pair share a name, so each group must hold the same six names whatever
        // their order. If cards of two different pairs changed groups, a name would be doubled on
        // one side and missing on the other.
        EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), std::set<std::string>(second.begin(), second.end()));
        orders.insert(first);
    }
    // Six seeds must give at least two different orders; a single one would mean that the seed has
    // no effect on the mix.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(MatchingTest, DefaultBoardsGrowByTwoPairsUpToEightAndEachLevelUpAddsTwoSeconds) {
    Json scene = baseScene();
    controllerJson(scene).erase("bonusPerLevel");
    // Five boards use 4 + 6 + 8 + 8 + 8 = 34 pairs, so 36 leave two for the sixth level and the
    // list does not run out during the loop.
    addHolder(scene, "ELKPairsTextText", "pairsTextText", textTextPairs(36));
    ELKGameController& c = start(scene);
    std::vector<int> boards;
    for (int level = 0; level < 5; ++level) {
        boards.push_back(c.pairsLeft);
        // The board's first pair: on the second board 10 - 6 = 4, so pairs 4 to 9 are matched. It
        // is worked out before the matches, which lower pairsLeft.
        int from = c.currentPair - c.pairsLeft;
        for (int p = from; p < c.currentPair; ++p) match(p);
        EXPECT_EQ(c.score, 0);  // the code default scores nothing
        const float before = c.timeLeft;
        h.seconds(0.5);
        // Half a second runs off and the level-up adds two, a net gain of 1.5; the margin allows
        // for whole frames.
        EXPECT_NEAR(c.timeLeft, before - 0.5f + 2.0f, 0.05f) << "level " << level + 1;
    }
    EXPECT_EQ(boards, (std::vector<int>{4, 6, 8, 8, 8}));
    // Counting starts at level 1, so five cleared boards lead to level 6.
    EXPECT_EQ(c.currentLevel, 6);
}

}  // namespace
