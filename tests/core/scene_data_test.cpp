// Bad values in scene, prefab and clip files: each is a log error naming the file and the place,
// and the rest of the file still loads. Also the override keys shared by prefab instances and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/animation.h"
#include "platform/core/assets.h"
#include "platform/core/scene_loader.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Feeds scene, clip and override text with one bad value at a time to the real loaders, then
// checks two things: the logged text that places the fault, and the good neighbour that must still
// load. Gauge supplies an integer and a float field as targets, and the SceneData fixture writes
// the Tile prefab to disk before a scene names it. Each case gets its own Harness, so the log and
// the scene start over. The OverrideKeys tests need no files and run without the fixture.
class Gauge : public Component {
public:
    int count = 0;
    float level = 0;
    static void describe(TypeBuilder<Gauge>& b) {
        b.field("count", &Gauge::count).field("level", &Gauge::level);
        b.op("Bump", &Gauge::Bump);
    }
    void Bump() { ++count; }
};
// The JSON below names the component by this string, so a change here must be made in the scenes
// and expected messages too.
const Registration<Gauge> regGauge{"Gauge"};

struct SceneData : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's directory;
    // process 4321 would use zw_scene_data_4321.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zw_scene_data_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "prefabs");
        // The stream is a temporary, closed at the end of this statement, so the prefab is
        // complete on disk before a test reads it. Gauge sits on the root and only Text on Label:
        // "Label:Gauge.count" therefore finds the object but not the component.
        std::ofstream(dir / "prefabs/Tile.json") << R"({"name": "Tile", "components": [{"type": "Gauge"}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SceneData, AWrongTypeOrUnknownNameIsLoggedWithItsPlaceAndTheRestLoads) {
    struct Case {
        const char* object;  // the first top-level object; a good one named "After" follows it
        const char* logged;
    };
    // A message starts from the object's name, or from "GameObject" or the prefab's name when that
    // name is itself the bad value. The numbers sit just outside what a field can hold: 4294967296
    // is 2^32, too large for a 32-bit int, 1e39 is above the largest float (about 3.4e38), and 2.5
    // has a fraction.
    const Case cases[] = {
        {R"({"name": 1})", "demo.json: GameObject.name: expected a string, got an integer"},
        {R"({"name": "A", "tag": {}})", "demo.json: A.tag: expected a string, got an object"},
        {R"({"name": 1, "tag": 2})", "demo.json: GameObject.tag: expected a string, got an integer"},  // after the name's
        {R"({"prefab": "Tile", "name": []})", "demo.json: Tile.name: expected a string, got an array"},
        {R"({"prefab": 7})", "\"prefab\" must be a prefab name"},
        {R"({"prefab": "Tile", "set": {":Gauge.count": 1}})", "expected \"[Path:]Component.field\""},
        {R"({"prefab": "Tile", "set": {"Gauge.": 1}})", "expected \"[Path:]Component.field\""},
        {R"({"prefab": "Tile", "set": {"Label:colour": 1}})", "unknown object property 'colour'"},
        {R"({"prefab": "Tile", "set": {"Label:Gauge.count": 1}})", "object 'Label' has no component 'Gauge'"},
        {R"({"name": "B", "components": [{"type": "Button", "onClick": [{"target": "@B", "component": 5, "op": "Bump"}]}]})",
         "demo.json: B: Button.onClick[0]: a binding's \"component\" must be a component name, got an integer"},
        {R"({"name": "B", "components": [{"type": "Button", "onClick": [{"target": "@B", "component": "Nope", "op": "Bump"}]}]})",
         "demo.json: B: Button.onClick[0]: unknown component 'Nope' in a binding"},
        {R"({"name": "G", "components": [{"type": "Gauge", "count": 1e300}]})",
         "G: Gauge.count: expected an integer within range"},
        {R"({"name": "G", "components": [{"type": "Gauge", "count": 4294967296}]})", "expected an integer within range"},
        {R"({"name": "G", "components": [{"type": "Gauge", "count": 2.5}]})", "expected an integer within range"},
        {R"({"name": "G", "components": [{"type": "Gauge", "level": 1e39}]})",
         "G: Gauge.level: expected a number within range"},
        {R"({"name": "P", "position": [1e39, 0, 0]})", "P.position: expected [x, y, z]"},
        {R"({"name": "C", "components": [{"type": 3}]})", "a component needs a \"type\" name"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.object);
        Harness h;
        // Must come before the load, which looks up the Tile prefab under this directory.
        setAssetDir(dir.string());  // for the engine context just made
        // The first case becomes {"objects": [{"name": 1}, {"name": "After"}]}. The bad object
        // comes first, so finding After proves that loading went on past it.
        h.loadText(std::string(R"({"objects": [)") + k.object + R"(, {"name": "After"}]})", "demo.json");
        EXPECT_TRUE(h.log().contains(LogLevel::Error, k.logged));
        EXPECT_TRUE(h.find("After"));
        // Nothing is checked after these frames; whatever the bad object left behind only has to
        // survive being run.
        h.frames(2);
    }
}

// The counterpart of the 2.5 case above: 3.0 is written as a fraction but loses nothing as an
// integer, so it is accepted without an error.
TEST_F(SceneData, WholeNumbersWrittenWithAFractionStillFillIntegerFields) {
    Harness h;
    h.loadText(R"({"objects": [{"name": "G", "components": [{"type": "Gauge", "count": 3.0, "level": 0.5}]}]})");
    auto* g = h.find("G")->getComponent<Gauge>();
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->level, 0.5f);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

// Calls makeAnimationClip directly on parsed JSON; the Harness is there for its log. A bad value
// must cost neither the clip nor the good curve placed after it.
TEST_F(SceneData, AClipKeepsItsGoodCurvesAndNamesEachBadValue) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("wrap": 3)", "clip: wrap: expected \"once\", \"loop\" or \"pingpong\", got 3"},
        {R"("wrap": "bounce")", "clip: wrap: expected \"once\""},
        {R"("length": "long")", "clip: length: expected a number, got a string"},
        {R"("curves": {})", "clip: curves: expected an array of curves"},
        {R"("curves": [{"property": 5, "keys": []}])", "clip: curves[0].property: expected a string, got an integer"},
        {R"("curves": [{"path": [], "property": "rotation", "keys": []}])", "clip: curves[0].path: expected a string"},
        {R"("curves": [{"property": "position.z", "keys": []}])", "clip: curves[0].property: unknown property 'position.z'"},
        {R"("curves": [{"property": "rotation"}])", "clip: curves[0].keys: missing"},
        {R"("curves": [{"property": "rotation", "keys": [[0, "x"], [1, 1e39]]}])",
         "clip: curves[0].keys[0]: expected [time, value]"},
        {R"("curves": [{"property": "rotation", "keys": [[1, 0], [0, 1]]}])",
         "clip: curves[0].keys[1]: keys must come in time order"},
    };
    const std::string good = R"({"property": "scale", "keys": [[0, 1], [0.5, 2]]})";
    for (auto& [bad, logged] : cases) {
        SCOPED_TRACE(bad);
        Harness h;
        LogCapture& log = h.log();
        std::string text = std::string("{") + bad + "}";
        Json j = Json::parse(text);
        // Cases about wrap or length have no curves, so an empty array is added to take the good
        // one. The case whose curves is an object keeps it, since that is the fault under test.
        if (!j.contains("curves")) j["curves"] = Json::array();
        if (j["curves"].is_array()) j["curves"].push_back(Json::parse(good));
        AnimationClipRef clip = makeAnimationClip("clip", j);
        // A clip comes back even for bad input, and the checks below dereference it.
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.contains(LogLevel::Error, logged));
        if (j["curves"].is_array()) {
            ASSERT_FALSE(clip->curves.empty());
            // Looks at the last curve, so the check holds whether the bad curve before it was
            // dropped or kept in part.
            EXPECT_EQ(clip->curves.back().property, "scale");
        }
    }
}

TEST(OverrideKeys, OneGrammarForPrefabSetsAndRuns) {
    struct Case {
        const char* key;
        bool ok;
        const char* path;
        const char* component;
        const char* field;
    };
    // The colon ends the object path, and only a dot after it separates component from field, so
    // "My.Object" stays whole. With no dot the key names a property of the object itself and the
    // component is empty. The failing rows leave their last three members null.
    const Case cases[] = {
        {"Text.text", true, "", "Text", "text"},
        {"Canvas/Title:Text.text", true, "Canvas/Title", "Text", "text"},
        {"Canvas/Title:active", true, "Canvas/Title", "", "active"},
        {"rect", true, "", "", "rect"},
        {"My.Object:Text.text", true, "My.Object", "Text", "text"},
        {"", false},
        {":Text.text", false},
        {"Canvas:", false},
        {".text", false},
        {"Text.", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        auto parsed = parseOverrideKey(k.key);
        ASSERT_EQ(parsed.has_value(), k.ok);
        // Has to come before the comparisons: a refused key has no parsed value, and its expected
        // strings are null.
        if (!k.ok) continue;
        EXPECT_EQ(parsed->objectPath, k.path);
        EXPECT_EQ(parsed->component, k.component);
        EXPECT_EQ(parsed->field, k.field);
    }
}

TEST(OverrideKeys, ALoadReturnsWhatEachOverrideCouldNotDo) {
    Harness h;
    auto ov = [](std::string key, Json value) {
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        Engine::FieldOverride o;
        EXPECT_TRUE(SceneLoader::parseOverrideKey(key, o)) << key;
        o.value = std::move(value);
        return o;
    };
    // The order matters: the good 4 is applied before the bad "four", so the final count shows
    // that a failed override leaves the earlier value in place.
    const std::vector<Engine::FieldOverride> overrides = {
        ov("Gauge.count", 4),          // applies
        ov("Gauge.count", "four"),     // bad value
        ov("Gauge.nothing", 1),        // no such field
        ov("Gauge2.count", 1),         // no such component
        ov("Missing:Gauge.count", 1),  // no such object
    };
    std::vector<std::string> errors;
    auto made = SceneLoader::loadText(h.engine(), R"({"objects": [{"name": "G", "components": [{"type": "Gauge"}]}]})",
                                      "demo.json", overrides, &errors);
    h.engine().wakeObjects(made);
    // Five overrides give four errors, in the order of the overrides; the one that applied adds no
    // entry. The size is asserted first because the lines below index the list.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "override Gauge.count: G: expected an integer, got a string");
    EXPECT_EQ(errors[1], "override Gauge.nothing: Gauge has no field 'nothing'");
    EXPECT_EQ(errors[2], "override Gauge2.count: unknown component 'Gauge2'");
    EXPECT_EQ(errors[3], "override Missing:Gauge.count: no Gauge on 'Missing' in the scene");
    for (auto& e : errors) EXPECT_TRUE(h.log().containsExactly(LogLevel::Error, e)) << e;
    EXPECT_EQ(h.find("G")->getComponent<Gauge>()->count, 4);  // the later bad value changed nothing
    // The same form, "Canvas/Title:active", is accepted by the free parseOverrideKey in the test
    // above; this stricter one refuses it.
    Engine::FieldOverride property;
    EXPECT_FALSE(SceneLoader::parseOverrideKey("Canvas:active", property));  // runs change component fields only
}

}  // namespace
