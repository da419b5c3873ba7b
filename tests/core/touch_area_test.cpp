// Touch areas: a control drawn smaller than a fingertip (48 CSS pixels; 96 reference units on the
// default 360-wide screen) takes presses around it up to that size, where no other control's own
// rectangle and nothing drawn over it lies.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

// Positions are from the screen's bottom left corner (every rectangle hangs from it).
const char* kScene = R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
    {"name": "Screen", "rect": {"anchor": [0, 0], "pivot": [0, 0], "pos": [0, 200], "size": [720, 200]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "OnIt", "rect": {"anchor": [0, 0], "pos": [600, 300], "size": [40, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Covered", "rect": {"anchor": [0, 0], "pos": [360, 600], "size": [60, 60]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Panel", "rect": {"anchor": [0, 0], "pos": [360, 640], "size": [200, 30]}, "components": [{"type": "Image"}]},
    {"name": "Off", "rect": {"anchor": [0, 0], "pos": [100, 600], "size": [60, 60]},
     "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Wide", "rect": {"anchor": [0, 0], "pos": [360, 800], "size": [300, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "A", "rect": {"anchor": [0, 0], "pos": [260, 1000], "size": [60, 60]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "rect": {"anchor": [0, 0], "pos": [330, 1000], "size": [60, 60]},
     "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

TEST(TouchAreaTest, SmallControlsTakePressesAroundThemWhereNothingElseDoes) {
    Harness h;
    h.loadText(kScene);
    h.frame();
    struct Case {
        Vec2 at;
        const char* hits;  // "" for no control
    };
    // A spans x 230..290, B 300..360: the gap between them goes to the nearer one; A's own
    // rectangle stays A's under B's grown area.
    const Case cases[] = {
        {{260, 1000}, "A"}, {{292, 1000}, "A"},   {{298, 1000}, "B"},      {{288, 1000}, "A"},
        {{210, 1000}, ""},  {{260, 1047}, "A"},   {{260, 1049}, ""},       {{360, 845}, "Wide"},
        {{360, 850}, ""},   {{205, 800}, ""},     {{360, 560}, "Covered"}, {{360, 645}, ""},
        {{100, 640}, ""},   {{600, 340}, "OnIt"}, {{600, 360}, "Screen"},  {{400, 300}, "Screen"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at.x << ", " << k.at.y);
        Selectable* s = selectableAt(h.engine(), k.at);
        EXPECT_EQ(s && s->IsInteractable() ? s->gameObject()->name : std::string(), k.hits);
    }
    // A finger in the grown area presses the control, through the pointer's own path.
    int clicks = 0;
    h.find("Canvas/A")->getComponent<Button>()->onClick.AddListener([&](const Arg&) { ++clicks; });
    h.touchAt({260, 1045});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zw
