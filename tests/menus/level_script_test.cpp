// The unlock ladders of the level-select and difficulty screens and the high-score label, over
// store contents.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <utility>
#include <string>

#include "menus/level_script.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"

using namespace zw;

namespace {

// Buttons "Button2" ... "Button43", each authored locked with the label "locked", and the ladder.
std::string levelSelectScene() {
    // A comma goes in before each button but the first, which keeps the joined list valid JSON.
    // The second Text, "Number", is there so that a script that writes its label into the wrong
    // child is caught.
    std::string buttons;
    for (int k = 2; k <= 43; ++k) {
        if (!buttons.empty()) buttons += ",";
        buttons += R"({"name": "Button)" + std::to_string(k) +
                   R"(", "components": [{"type": "Image"}, {"type": "Button", "interactable": false}],
                      "children": [{"name": "Label", "components": [{"type": "Text", "text": "locked"}]},
                                   {"name": "Number", "components": [{"type": "Text", "text": "n"}]}]})";
    }
    return R"({"objects": [{"name": "Canvas", "children": [)" + buttons +
           R"(]}, {"name": "Levels", "components": [{"type": "LevelScript"}]}]})";
}

// One store content and the ladder expected from it. The text in "what" becomes the end of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct LadderCase {
    const char* what;
    std::map<std::string, float> store;
    int unlockLevel;  // buttons 2 ... unlockLevel + 1 open and labelled; 0: nothing changes
};

class Ladder : public ::testing::TestWithParam<LadderCase> {};

// The scores go into the store before the scene is loaded, so the script finds them whether it
// reads them during the load or in the first frame.
TEST_P(Ladder, OpensAndLabelsTheButtonsUpToTheLevelAfterTheHighestQualifyingScore) {
    Harness h;
    const LadderCase& c = GetParam();
    // The store is replaced first, because the cases that expect no open button would fail on a
    // score left by another case.
    setPrefs(nullptr);
    for (auto& [key, value] : c.store) prefs().setFloat(key, value);
    h.loadText(levelSelectScene());
    h.frame();
    auto* script = h.find("Levels")->getComponent<LevelScript>();
    for (int k = 2; k <= 43; ++k) {
        SCOPED_TRACE("Button" + std::to_string(k));
        Button* button = h.find("Button" + std::to_string(k))->getComponent<Button>();
        // The table holds pointers to the script's fields and starts at level 2, hence k - 2:
        // Button2 is entry 0 and Button43 entry 41. The field must point to the button of the same
        // name.
        EXPECT_EQ(script->*LevelScript::kButtons[k - 2], button);
        const std::string& label = h.find("Button" + std::to_string(k) + "/Label")->getComponent<Text>()->text;
        // An unlockLevel of 0 gives k <= 1, which no button here meets, so all stay locked. With
        // 3, Button2 to Button4 open, and with 42 the whole list does.
        bool open = k <= c.unlockLevel + 1;
        EXPECT_EQ(button->interactable, open);
        EXPECT_EQ(label, open ? LevelScript::kLabels[k - 2] : "locked");
        EXPECT_EQ(h.find("Button" + std::to_string(k) + "/Number")->getComponent<Text>()->text, "n");
    }
}

// The limit is 1900, inclusive and not rounded: 1899.5 opens nothing. One qualifying score is
// enough for all levels below it, so a score on level 5 alone opens Button2 to Button6. In
// "highestQualifyingWins" the 100 on level 4 falls short, so level 3 decides and Button4 is the
// last to open. Level 43 has no button after it to open.
INSTANTIATE_TEST_SUITE_P(
    StoreContents, Ladder,
    ::testing::Values(LadderCase{"empty", {}, 0}, LadderCase{"exactly1900", {{"ZW_Game1HighScore", 1900}}, 1},
                      LadderCase{"justBelow", {{"ZW_Game1HighScore", 1899.5f}}, 0},
                      LadderCase{"onlyLevel5", {{"ZW_Game5HighScore", 2500}}, 5},
                      LadderCase{"level42", {{"ZW_Game42HighScore", 1900}}, 42},
                      LadderCase{"highestQualifyingWins", {{"ZW_Game3HighScore", 5000}, {"ZW_Game4HighScore", 100}}, 3},
                      LadderCase{"highestOfTwo", {{"ZW_Game2HighScore", 2000}, {"ZW_Game7HighScore", 1900}}, 7},
                      LadderCase{"level43IsNeverRead", {{"ZW_Game43HighScore", 9999}}, 0}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(LadderLabels, AreTheCategoryNamesCharacterForCharacter) {
    // The titles of levels 2 to 43 in the levels file are the labels, except three labels that
    // the buttons show as they are while the quiz titles use the standard forms.
    const std::map<int, std::pair<std::string, std::string>> labelAndTitle = {
        {25, {"豆制品", "豆製品"}}, {34, {"生活在海洋里", "生活在海洋裡"}}, {42, {"服飾 / 首飾", "服飾／首飾"}}};
    std::ifstream in(std::string(ZW_ASSET_DIR) + "/questions/levels.json");
    // With exceptions turned off, a missing or broken file gives a value that is no object, so the
    // assertion below fails with the file's name instead of a parse error being thrown.
    const Json levels = Json::parse(in, nullptr, false);
    ASSERT_TRUE(levels.is_object() && levels.contains("levels")) << "assets/questions/levels.json";
    std::map<int, std::string> titles;
    // Titles are kept by level number, so the order of the entries in the file doesn't matter.
    for (const Json& l : levels["levels"]) titles[l.at("level").get<int>()] = l.at("title").get<std::string>();
    for (int level = 2; level <= 43; ++level) {
        // This comes before the lookups because operator[] would quietly add an empty title for a
        // level the file lacks.
        ASSERT_TRUE(titles.count(level)) << level;
        auto differs = labelAndTitle.find(level);
        if (differs == labelAndTitle.end()) {
            EXPECT_EQ(LevelScript::kLabels[level - 2], titles[level]) << "level " << level;
        } else {
            // Both spellings are pinned for these levels, so bringing either side into line with
            // the other fails here until the table above is changed too.
            EXPECT_EQ(LevelScript::kLabels[level - 2], differs->second.first) << "level " << level;
            EXPECT_EQ(titles[level], differs->second.second) << "level " << level;
        }
    }
    // The 42 fields are declared by name, so scene data and the state dump reach them.
    const TypeInfo* type = findComponentType("LevelScript");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->field("Button2"), nullptr);
    EXPECT_NE(type->field("Button43"), nullptr);
    // A name that isn't declared must give null, which is what gives the two checks above their
    // meaning.
    EXPECT_EQ(type->field("Button44"), nullptr);
}

TEST(LadderFailures, MissingButtonsAndLabelsAreSkippedAndTheRestStillOpen) {
    Harness h;
    setPrefs(nullptr);
    // A score on level 3 opens Button2 to Button4, so the ladder has to pass each of the three
    // incomplete buttons below.
    prefs().setFloat("ZW_Game3HighScore", 2000);
    // Button3 is missing, Button2 has no label, Button4 is no button.
    h.loadText(R"({"objects": [
      {"name": "Button2", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Button4", "components": [{"type": "Text", "text": "x"}]},
      {"name": "Levels", "components": [{"type": "LevelScript"}]}]})");
    h.frame();
    // The missing label must not keep the button itself from opening.
    EXPECT_TRUE(h.find("Button2")->getComponent<Button>()->interactable);
    // This Text sits on the object itself and not on a "Label" child, so it keeps what it was
    // authored with.
    EXPECT_EQ(h.find("Button4")->getComponent<Text>()->text, "x");
    EXPECT_EQ(h.find("Levels")->getComponent<LevelScript>()->Button3, nullptr);
}

// The same idea as LadderCase for the difficulty screen, with the number of opened buttons as the
// expected result.
struct MatchingCase {
    const char* what;
    std::map<std::string, float> store;
    int open;  // Button2 ... Button(open + 1) interactable
};

class MatchingLadder : public ::testing::TestWithParam<MatchingCase> {};

TEST_P(MatchingLadder, ReadsHardThenNormalThenEasy) {
    Harness h;
    const MatchingCase& c = GetParam();
    setPrefs(nullptr);
    for (auto& [key, value] : c.store) prefs().setFloat(key, value);
    h.loadText(R"({"objects": [
      {"name": "Button1", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Button2", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Button3", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Button4", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Difficulty", "components": [{"type": "LevelScriptMatching"}]}]})");
    h.frame();
    // Button1 is authored locked here only to show that the script leaves it alone.
    EXPECT_FALSE(h.find("Button1")->getComponent<Button>()->interactable);
    for (int k = 2; k <= 4; ++k)
        EXPECT_EQ(h.find("Button" + std::to_string(k))->getComponent<Button>()->interactable, k <= c.open + 1)
            << "Button" << k;
}

// The limits are 3000 for easy, 6000 for normal and 9000 for hard, each inclusive. The hardest one
// reached decides alone: 9000 on hard opens three buttons with no other score stored. In
// "hardBelowWithNormal" 8999 misses the hard limit, so the 7000 on normal counts and opens two.
INSTANTIATE_TEST_SUITE_P(
    StoreContents, MatchingLadder,
    ::testing::Values(
        MatchingCase{"empty", {}, 0},
        MatchingCase{"easyOnly", {{"ZW_GameImageImageEHighScore", 3000}, {"ZW_GameImageImageNHighScore", 5999}}, 1},
        MatchingCase{"easyJustBelow", {{"ZW_GameImageImageEHighScore", 2999.9f}}, 0},
        MatchingCase{"normal", {{"ZW_GameImageImageNHighScore", 6000}}, 2},
        MatchingCase{"hardAlone", {{"ZW_GameImageImageHHighScore", 9000}}, 3},
        MatchingCase{
            "hardBelowWithNormal", {{"ZW_GameImageImageHHighScore", 8999}, {"ZW_GameImageImageNHighScore", 7000}}, 2}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(HighScoreLabel, ShowsTheStoredScoreInPlainDecimal) {
    const char* scene = R"({"objects": [
      {"name": "HighScore", "components": [{"type": "Text", "text": "?"}, {"type": "HighScore"}]}]})";
    // A negative number means that nothing is stored, for which the label shows 0. The last value
    // has seven digits because the usual six-digit float formatting would turn it into
    // 1.23457e+06.
    std::pair<float, const char*> cases[] = {{-1, "0"}, {1900, "1900"}, {12.5f, "12.5"}, {1234567, "1234567"}};
    for (auto [stored, shown] : cases) {
        Harness h;
        if (stored >= 0) prefs().setFloat("ZW_GameVerticalHighScore", stored);
        h.loadText(scene);
        h.frame();
        EXPECT_EQ(h.find("HighScore")->getComponent<Text>()->text, shown);
    }
}

}  // namespace
