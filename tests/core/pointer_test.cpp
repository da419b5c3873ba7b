// The pointer across scene loads: a press, drag or held widget of a scene that a load replaces
// is let go with it, so the next scene neither reads it nor gets a click or drag it never had.
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Loads its scene from Update once armed; counts the clicks wired to it.
class SceneSwitch : public Component {
public:
    std::string scene;
    bool armed = false;
    int clicks = 0;
    static void describe(TypeBuilder<SceneSwitch>& b) {
        b.field("scene", &SceneSwitch::scene).op("Click", &SceneSwitch::Click);
    }
    void Update() override {
        if (armed) engine().loadScene(scene);
        armed = false;
    }
    void Click() { ++clicks; }
};
const Registration<SceneSwitch> regSwitch{"SceneSwitch"};

struct PointerAcrossLoads : ::testing::Test {
    Harness h;
    void SetUp() override {
        setAssetDir(std::string(ZW_TEST_DIR) + "/core/assets");
        ASSERT_TRUE(h.load("PointerScene"));
        h.frame();
    }
    void TearDown() override { setAssetDir(""); }
    SceneSwitch* sceneSwitch() { return h.find("Switch")->getComponent<SceneSwitch>(); }
    Vec2 centreOf(const std::string& path) { return tapPoint(*h.find(path)); }
};

TEST_F(PointerAcrossLoads, APressInTheFrameOfALoadIsLetGoWithTheOldScene) {
    struct Case {
        const char* what;
        const char* target;
        Vec2 move;  // pointer motion while held in the new scene
    };
    const Case cases[] = {
        {"a button pressed, released over the new scene's button", "Canvas/Go", {0, 0}},
        {"a slider pressed, dragged to the right", "Canvas/Volume", {150, 0}},
        {"a scroll view pressed, dragged up", "Canvas/List/Content", {0, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(h.load("PointerScene"));
        h.frame();
        Vec2 at = centreOf(c.target);
        sceneSwitch()->armed = true;  // the load runs at the end of the frame that takes the press
        h.press(at);
        h.frame();
        GameObject* content = h.find("Canvas/List/Content");
        const Vec2 contentAt = content->anchoredPosition();
        for (int step = 1; step <= 4; ++step) {
            h.moveMouse(at + c.move * (float(step) / 4));
            h.frame();
        }
        h.release();
        h.frame();
        EXPECT_EQ(sceneSwitch()->clicks, 0);
        EXPECT_EQ(h.find("Canvas/Volume")->getComponent<Slider>()->value, 0);
        EXPECT_EQ(content->anchoredPosition(), contentAt);
        // The new scene takes a fresh tap as usual.
        ASSERT_TRUE(h.tap("Canvas/Go"));
        EXPECT_EQ(sceneSwitch()->clicks, 1);
    }
}

}  // namespace
