// The category wheel on a small fixture: slice layout, turning, the questions it hands over, order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"
#include "quiz/category_selector.h"

using namespace zw;
using Owlery::OWLCategorySelector;
using Owlery::Types::Category;
using Owlery::Types::Question;

namespace {

// Stands in for the quiz controller: records the messages that the wheel sends it.
class ControllerProbe : public Component {
public:
    // Kept in order of arrival: size() tells how many messages came and back() is the latest.
    std::vector<ListRef<Question>> received;
    int starts = 0;
    // Binds the message names to the methods; a name that differs from the one the wheel sends
    // would leave the probe without its calls.
    static void describe(TypeBuilder<ControllerProbe>& b) {
        b.op("SetQuestions", &ControllerProbe::SetQuestions).op("StartGame", &ControllerProbe::StartGame);
    }
    void SetQuestions(ListRef<Question> list) { received.push_back(list); }
    void StartGame() { ++starts; }
};
// Makes the type name known before any test runs, so that the scene text can create the probe by
// it.
const Registration<ControllerProbe> regProbe{"ControllerProbe"};

// The defaults give a complete wheel of four in scene order; a test names only the fields it
// changes.
struct WheelScene {
    int categories = 4;
    bool randomize = false;
    bool withWheel = true;
    bool withTemplate = true;
};

// Builds the scene text. The order of the root objects matters: Controller is 0, Categories 1 and
// Canvas 2, and the tests reach the last two by these indices.
std::string sceneJson(const WheelScene& s) {
    std::string cats, refs;
    for (int i = 0; i < s.categories; ++i) {
        std::string n = std::to_string(i);
        // Name, red part of the colour and question differ for each category, so that a mix-up
        // shows: category 3 is cat3 with red 0.3 and question q3. The comma goes before each entry
        // but the first.
        cats += std::string(i ? "," : "") + R"({"name": "C)" + n + R"(", "components": [{"type": "Category",
            "categoryName": "cat)" +
                n + R"(", "categoryIcon": "images/cat", "categoryColor": [)" + std::to_string(0.1 * i) +
                R"(, 0.5, 1, 1], "questions": [{"question": "q)" + n + R"("}]}]})";
        refs += std::string(i ? "," : "") + "\"@Categories/C" + n + "\"";
    }
    // The slice template. The icon's place, 150 above the centre, is the offset the layout test
    // turns to find where each icon should be.
    std::string slice = R"({"name": "Category", "rect": {"size": [400, 400]}, "children": [
        {"name": "Slice", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "fillMethod": 4, "fillOrigin": 2}]},
        {"name": "Text", "rect": {"pos": [0, 120], "size": [120, 40]}, "components": [{"type": "Text"}]},
        {"name": "Icon", "rect": {"pos": [0, 150], "size": [40, 40]}, "components": [{"type": "Image"}]}]})";
    std::string wheel = R"({"name": "CategoryWheel", "rect": {"pos": [100, 50], "size": [400, 400]}, "children": [
        {"name": "Pointer", "rect": {"pos": [0, 220], "size": [20, 20]}},
        {"name": "WheelHolder", "rect": {"size": [400, 400]}, "children": [
          {"name": "Wheel", "rect": {"size": [400, 400]}, "children": [)" +
                        (s.withTemplate ? slice : std::string()) + "]}]}]}";
    return R"({"objects": [
      {"name": "Controller", "tag": "GameController", "components": [{"type": "ControllerProbe"}]},
      {"name": "Categories", "children": [)" +
           cats + R"(]},
      {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
        {"name": "Selector", "components": [{"type": "OWLCategorySelector", "randomize": )" +
           (s.randomize ? "true" : "false") + R"(, "categories": [)" + refs + "]}]}" +
           (s.withWheel ? "," + wheel : std::string()) + "]}]}";
}

struct WheelTest : ::testing::Test {
    Harness h;
    OWLCategorySelector* selector = nullptr;
    ControllerProbe* controller = nullptr;
    void load(const WheelScene& s) {
        h.loadText(sceneJson(s));
        // This assertion can return only from a void function, so load() hands its results over
        // through the fields.
        ASSERT_EQ(h.log().count(LogLevel::Error), 0) << h.log().entries()[0].text;
        selector = h.find("Canvas/Selector")->getComponent<OWLCategorySelector>();
        controller = h.find("Controller")->getComponent<ControllerProbe>();
        h.frame();
    }
    // Looks the category up in the scene, not in the selector's list, so the index keeps its
    // meaning when that list is shuffled.
    Category* category(int i) { return h.engine().roots()[1]->child(i)->getComponent<Category>(); }
    GameObject* wheel() { return h.engine().find("CategoryWheel/WheelHolder/Wheel"); }
};

// Turns an offset about a centre, counter-clockwise for positive degrees with y upwards. For {0,
// 150} and 45 degrees the result lies about 106.07 to the left of the centre and 106.07 above it.
Vec2 around(Vec2 centre, Vec2 offset, float degrees) {
    float r = degrees * 3.14159265f / 180;
    return {centre.x + std::cos(r) * offset.x - std::sin(r) * offset.y,
            centre.y + std::sin(r) * offset.x + std::cos(r) * offset.y};
}

TEST_F(WheelTest, FourCategoriesLayQuarterSlicesWithIconsHalfASliceFurtherAboutTheCentre) {
    load({});
    // The wheel sits off the screen's centre, so that turning about the wrong point shows.
    Vec3 c = h.find("CategoryWheel")->position();
    const Vec2 centre{c.x, c.y};
    // Four slices share the circle: 360 / 4 = 90 degrees, each filling 1 / 4 of it.
    EXPECT_FLOAT_EQ(selector->sliceAngle, 90);
    EXPECT_FLOAT_EQ(selector->sliceSize, 0.25f);
    EXPECT_FALSE(wheel()->find("Category")->activeSelf());  // the template is hidden
    // The hidden template stays under the wheel beside the four slices made from it, hence five.
    ASSERT_EQ(wheel()->childCount(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GameObject* slice = category(i)->categoryObject;
        ASSERT_NE(slice, nullptr);
        EXPECT_EQ(slice->parent(), wheel());
        EXPECT_TRUE(slice->activeInHierarchy());
        EXPECT_NEAR(slice->rotation(), 90.0f * i, 1e-3);
        EXPECT_NEAR(slice->position().x, centre.x, 1e-3);
        EXPECT_NEAR(slice->position().y, centre.y, 1e-3);
        auto* fill = slice->find("Slice")->getComponent<Image>();
        EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
        EXPECT_EQ(fill->color, category(i)->categoryColor);
        EXPECT_EQ(slice->find("Text")->getComponent<Text>()->text, "cat" + std::to_string(i));
        GameObject* icon = slice->find("Icon");
        EXPECT_EQ(icon->getComponent<Image>()->sprite, category(i)->categoryIcon);
        // The icon stands in the middle of its slice, half of 90 degrees further on: 45, 135, 225
        // and 315.
        EXPECT_NEAR(icon->rotation(), 90.0f * i + 45, 1e-3);
        // The icon's place must turn with it. For slice 1, at 135 degrees, it lies about 106.07
        // left of the centre and 106.07 below it.
        Vec2 expected = around(centre, {0, 150}, 90.0f * i + 45);
        EXPECT_NEAR(icon->position().x, expected.x, 1e-2);
        EXPECT_NEAR(icon->position().y, expected.y, 1e-2);
    }
    // The enabling at load came before the set-up and did nothing; the set-up sent category 0.
    ASSERT_EQ(controller->received.size(), 1u);
    EXPECT_EQ(controller->received[0], category(0)->questions);  // the very list, not a copy
}

TEST_F(WheelTest, StartingTakesTheSliceOffAndShowingTheWheelAgainTurnsToTheNextCategory) {
    load({});
    // Each round plays the category in turn, hides the selector and shows it again: the first uses
    // up category 0 and moves to 1, the second uses up 1 and moves to 2. The frames between let
    // the hiding and the showing take effect separately.
    for (int round = 0; round < 2; ++round) {
        selector->StartGame();
        h.find("Canvas/Selector")->setActive(false);
        h.frame();
        h.engine().roots()[2]->find("Selector")->setActive(true);
        h.frame();
    }
    EXPECT_EQ(controller->starts, 2);
    EXPECT_EQ(selector->currentCategory, 2);
    // Two steps of -90 degrees. Slice 2 was laid out at 180, so the turned wheel brings it to 0.
    EXPECT_NEAR(wheel()->localRotation(), -180, 1e-3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(category(i)->alreadyUsed, i < 2);
        EXPECT_EQ(category(i)->categoryObject->activeSelf(), i >= 2);
    }
    // Category 2's slice now sits where slice 0 was laid out.
    EXPECT_NEAR(category(2)->categoryObject->rotation(), 0, 1e-3);
    // One list from the set-up and one from each of the two times the wheel was shown again.
    ASSERT_EQ(controller->received.size(), 3u);
    EXPECT_EQ(controller->received.back(), category(2)->questions);
}

TEST_F(WheelTest, SevenCategoriesLieWholeDegreesApartEachCoveringASeventh) {
    load({.categories = 7});
    // 360 / 7 is about 51.43, and the angle keeps only the whole 51. Seven steps make 357 degrees,
    // while the fill stays an exact seventh, so the two values must be checked separately.
    EXPECT_FLOAT_EQ(selector->sliceAngle, 51);
    EXPECT_FLOAT_EQ(selector->sliceSize, 1.0f / 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(category(i)->categoryObject->rotation(), 51.0f * i, 1e-3) << i;
        EXPECT_FLOAT_EQ(category(i)->categoryObject->find("Slice")->getComponent<Image>()->fillAmount, 1.0f / 7);
    }
    // Slice 6 starts at 6 × 51 = 306, and half a slice is 25.5, which puts the icon at 331.5.
    EXPECT_NEAR(category(6)->categoryObject->find("Icon")->rotation(), 306 + 25.5, 1e-3);
}

TEST_F(WheelTest, WithoutRandomizeTheSceneOrderStaysAndWithItTheSlicesFollowTheShuffle) {
    load({.categories = 7});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(selector->categories[i], category(i)) << i;

    // The shuffled scene gets a harness of its own, so the fixture's helpers, which look into h,
    // cannot be used for it.
    Harness other(7);
    other.loadText(sceneJson({.categories = 7, .randomize = true}));
    other.frame();
    auto* shuffled = other.find("Canvas/Selector")->getComponent<OWLCategorySelector>();
    std::vector<Category*> scene;
    for (int i = 0; i < 7; ++i) scene.push_back(other.engine().roots()[1]->child(i)->getComponent<Category>());
    // Together the two checks say that the order changed while no category was lost or doubled.
    EXPECT_NE(shuffled->categories, scene);
    EXPECT_TRUE(std::is_permutation(scene.begin(), scene.end(), shuffled->categories.begin()));
    // A slice's angle follows its category's place in the shuffled list, not its place in the
    // scene.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(shuffled->categories[i]->categoryObject->rotation(), 51.0f * i, 1e-3) << i;
    auto* probe = other.find("Controller")->getComponent<ControllerProbe>();
    ASSERT_EQ(probe->received.size(), 1u);
    // The first list sent belongs to whichever category the shuffle put first.
    EXPECT_EQ(probe->received[0], shuffled->categories[0]->questions);
}

TEST_F(WheelTest, AMissingWheelSendsNothingAndAMissingTemplateStillTurnsAndSends) {
    load({.withWheel = false});
    EXPECT_TRUE(controller->received.empty());
    // Asking for a category outright must stay silent too, not only the set-up.
    selector->SetCategory(0);
    EXPECT_TRUE(controller->received.empty());

    // Loading again points selector and controller at the new scene's components, so the count
    // below starts from a fresh probe.
    load({.withTemplate = false});
    EXPECT_EQ(wheel()->childCount(), 0);
    ASSERT_EQ(controller->received.size(), 1u);
    selector->currentCategory = 1;
    selector->SetCategory(1);
    EXPECT_EQ(controller->received.back(), category(1)->questions);
    // No slices were built, so no angle is known: the wheel stays at 0.
    EXPECT_FLOAT_EQ(wheel()->localRotation(), 0);
}

}  // namespace
