// Buttons that show and hide screens: the wheel's start button and the "next category" button.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

TEST(ObjectBinding, AButtonShowsAndHidesObjectsAndABadBindingIsReported) {
    Harness h;
    // One click runs both entries of onClick: the first hides Screen, the second shows Other,
    // which starts inactive.
    h.loadText(R"({"objects": [
      {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
        {"name": "Go", "rect": {"size": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "@Canvas/Screen", "component": "GameObject", "op": "SetActive", "arg": false},
          {"target": "@Canvas/Other", "component": "GameObject", "op": "SetActive", "arg": true}]}]},
        {"name": "Screen", "rect": {"size": [10, 10]}},
        {"name": "Other", "active": false, "rect": {"size": [10, 10]}}]}]})");
    h.frame();
    ASSERT_TRUE(h.tap("Canvas/Go"));
    // find() on the harness passes over inactive objects, so nullptr here means hidden, not
    // destroyed.
    EXPECT_EQ(h.find("Canvas/Screen"), nullptr);
    EXPECT_NE(h.find("Canvas/Other"), nullptr);

    // Two faulty bindings: an operation other than SetActive, and a number where a boolean is
    // needed. Both are reported while the scene loads, before a press.
    h.loadText(R"({"objects": [{"name": "B", "components": [{"type": "Button", "onClick": [
      {"target": "@B", "component": "GameObject", "op": "Destroy"},
      {"target": "@B", "component": "GameObject", "op": "SetActive", "arg": 1}]}]}]})");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "only the operation 'SetActive'"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "SetActive takes true or false"));
    // Pressing the button afterwards must do nothing: B is still found, so the Destroy entry was
    // not carried out.
    h.find("B")->getComponent<Button>()->Press();
    EXPECT_NE(h.find("B"), nullptr);
}
