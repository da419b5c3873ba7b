// A scene with nested objects, prefab instances with overrides and button wiring, on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Stands in for game code on both the cards and the canvas: the scene data fills its fields, and
// button wiring changes value through Add.
class Counter : public Component {
public:
    int value = 0;
    std::string label;
    GameObject* badge = nullptr;
    static void describe(TypeBuilder<Counter>& b) {
        b.field("value", &Counter::value).field("label", &Counter::label).field("badge", &Counter::badge);
        // The wiring in the JSON finds the method by this string, so renaming it here means
        // changing each "op" below.
        b.op("Add", &Counter::Add);
    }
    void Add(int n) { value += n; }
};
const Registration<Counter> regCounter{"Counter"};

// The directories are made first because ofstream creates only the file. The temporary stream
// closes at the end of its statement, so the text is on disk before a scene is loaded.
void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

struct PrefabTest : ::testing::Test {
    Harness h;
    // The process id keeps test processes running at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw_prefab_" + std::to_string(::getpid()));
    void SetUp() override {
        write(dir / "prefabs/Card.json", R"({"name": "Card", "rect": {"size": [200, 100]},
            "components": [{"type": "Counter", "label": "card", "badge": "@Badge"}, {"type": "Image"},
                           {"type": "Button", "onClick": [{"target": "@.", "op": "Add", "arg": 1}]}],
            "children": [{"name": "Badge", "components": [{"type": "Text", "text": "?"}]}]})");
        // Left has no "set" and so shows the prefab's own values. In Right's keys, "Counter.label"
        // reaches a component on the card itself and "Badge:Text.text" one on its child. The cards
        // are 200 wide and 400 apart, so they don't overlap and a tap lands on one of them.
        write(dir / "scenes/Board.json", R"({"objects": [
            {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
             "components": [{"type": "Counter", "label": "total"}],
             "children": [
               {"prefab": "Card", "name": "Left", "rect": {"pos": [-200, 0]}},
               {"prefab": "Card", "name": "Right", "rect": {"pos": [200, 0]},
                "set": {"Counter.label": "right", "Badge:Text.text": "R",
                        "Button.onClick": [{"target": "@Canvas", "component": "Counter", "op": "Add", "arg": 10},
                                           {"target": "@Canvas", "component": "Counter", "op": "Add", "arg": 100}]}}
             ]}]})");
        setAssetDir(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
    }
};

TEST_F(PrefabTest, InstancesKeepTheirOwnReferencesAndOverridesAndTheirWiringRuns) {
    ASSERT_TRUE(h.load("Board"));
    GameObject* left = h.find("Canvas/Left");
    GameObject* right = h.find("Canvas/Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->getComponent<Counter>()->label, "card");
    EXPECT_EQ(right->getComponent<Counter>()->label, "right");
    // "@Badge" inside the prefab names each instance's own child.
    EXPECT_EQ(left->getComponent<Counter>()->badge, left->find("Badge"));
    EXPECT_EQ(right->getComponent<Counter>()->badge, right->find("Badge"));
    EXPECT_EQ(right->find("Badge")->getComponent<Text>()->text, "R");
    // Right's "R" must not leak into the prefab or its other instance.
    EXPECT_EQ(left->find("Badge")->getComponent<Text>()->text, "?");
    h.frame();
    h.tap("Canvas/Left");
    h.tap("Canvas/Right");
    EXPECT_EQ(left->getComponent<Counter>()->value, 1);
    // The override's wiring replaces the prefab's, a longer list of it too.
    EXPECT_EQ(right->getComponent<Counter>()->value, 0);
    // The two amounts differ so that the sum tells which call ran: 10 + 100 = 110, while 10 or 100
    // alone would mean one was lost.
    EXPECT_EQ(h.find("Canvas")->getComponent<Counter>()->value, 110);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

}  // namespace
