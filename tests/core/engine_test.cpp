// The engine's own promises: lifecycle order, lookups, messages, sequences, copying, scene files.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/numbers.h"
#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/headless/harness.h"
#include "platform/ui/widgets.h"

using namespace zw;

namespace {

// Shared by all probes. The fixture empties it before each test, and tests empty it again to look
// at a single step.
std::vector<std::string> g_events;

// Writes each lifecycle step it receives to g_events under its label, so a test can compare the
// order across objects with one list.
class Probe : public Component {
public:
    std::string label;
    int count = 0;
    GameObject* other = nullptr;
    Probe* peer = nullptr;
    // The names given here are the ones scene text, sendMessage and Invoke use; a member left out,
    // such as `updated`, cannot be reached from a scene.
    static void describe(TypeBuilder<Probe>& b) {
        b.field("label", &Probe::label)
            .field("count", &Probe::count)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer);
        b.op("Bump", &Probe::Bump).op("Add", &Probe::Add).op("Run", &Probe::Run);
    }
    void Awake() override { g_events.push_back("awake " + label); }
    void OnEnable() override { g_events.push_back("enable " + label); }
    void Start() override { g_events.push_back("start " + label); }
    void Update() override {
        // Notes the first call alone, so expected lists do not depend on how many frames a test
        // runs.
        if (!updated) g_events.push_back("update " + label);
        updated = true;
    }
    bool updated = false;
    void OnDisable() override { g_events.push_back("disable " + label); }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    // Three marks split by two kinds of wait: run0 comes before any wait, run1 after one second of
    // scaled time, and run2 after the next fixed step.
    Task Run() {
        g_events.push_back("run0 " + label);
        co_await WaitSeconds(1);
        g_events.push_back("run1 " + label);
        co_await NextFixedStep();
        g_events.push_back("run2 " + label);
    }
};
// A global object, so the type is registered under this name before the tests load scenes that
// mention it.
const Registration<Probe> regProbe{"Probe"};

// A points ahead to an object that comes later in the text and is hidden, so references have to be
// resolved once the whole scene exists. C being hidden is what the lookup and wake-up tests build
// on.
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a", "other": "@B/C", "peer": "@B/C"}],
   "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
  {"name": "B", "children": [{"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}]}
]})";

struct EngineTest : ::testing::Test {
    void SetUp() override { g_events.clear(); }
    Harness h;
};

TEST_F(EngineTest, AwakeForTheWholeSceneBeforeAnyStartAndStartBeforeUpdate) {
    h.loadText(kScene);
    h.frame();
    // Each phase covers the whole scene before the next begins, with the parent ahead of its
    // child. C is absent because it is hidden.
    std::vector<std::string> expected = {"awake a", "awake a1", "enable a", "enable a1",
                                         "start a", "start a1", "update a", "update a1"};
    EXPECT_EQ(g_events, expected);
    // The hidden object wakes the first time it is shown.
    g_events.clear();
    // Reached through the roots, because the engine's own lookup leaves hidden objects out.
    h.engine().roots()[1]->find("C")->setActive(true);
    h.frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"awake c", "enable c", "start c", "update c"}));
}

TEST_F(EngineTest, SceneLookupsSeeShownObjectsAndLookupsBelowAlsoHidden) {
    h.loadText(kScene);
    EXPECT_EQ(h.engine().find("C"), nullptr);
    EXPECT_EQ(h.engine().find("B/C"), nullptr);
    GameObject* b = h.engine().find("B");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->find("C"), nullptr);
    b->find("C")->setActive(true);
    EXPECT_EQ(h.engine().find("B/C"), b->find("C"));
    // The path has to match the real parent: C is shown by now, but it is below B.
    EXPECT_EQ(h.engine().find("A/C"), nullptr);
    EXPECT_EQ(h.engine().find("Nope"), nullptr);
    b->find("C")->tag = "GameController";
    EXPECT_EQ(h.engine().findWithTag("GameController"), b->find("C"));
    // C itself stays active. Hiding its parent is enough to take it out of the lookup by tag.
    b->setActive(false);
    EXPECT_EQ(h.engine().findWithTag("GameController"), nullptr);
}

TEST_F(EngineTest, SiblingPlacesAndParentChangesKeepingWorldPlacement) {
    h.loadText(R"({"objects": [{"name": "R1", "children": [{"name": "X"}, {"name": "Y"}, {"name": "Z"}]},
        {"name": "R2", "position": [100, 50, 0], "rotation": 90, "scale": [2, 2, 1]}, {"name": "R3"}]})");
    GameObject* r1 = h.engine().find("R1");
    // X Y Z becomes Z X Y, and the next line makes it Z Y X.
    r1->find("Z")->setAsFirstSibling();
    r1->find("X")->setAsLastSibling();
    auto names = [](const std::vector<GameObject*>& list) {
        std::string out;
        for (GameObject* o : list) out += o->name + " ";
        return out;
    };
    EXPECT_EQ(names(r1->children()), "Z Y X ");
    // R1 R2 R3 becomes R3 R1 R2, and moving R1 last gives R3 R2 R1.
    h.engine().find("R3")->setAsFirstSibling();  // top-level objects move as well
    r1->setAsLastSibling();
    EXPECT_EQ(names(h.engine().roots()), "R3 R2 R1 ");

    GameObject* y = r1->find("Y");
    // R1 has no placement of its own, so these local values are also the world values that must
    // survive the move.
    y->setLocalPosition({10, 20, 0});
    y->setLocalRotation(30);
    y->setParent(h.engine().find("R2"));
    EXPECT_EQ(y->parent()->name, "R2");
    EXPECT_NEAR(y->position().x, 10, 1e-3);
    EXPECT_NEAR(y->position().y, 20, 1e-3);
    EXPECT_NEAR(y->rotation(), 30, 1e-3);
    EXPECT_NEAR(y->lossyScale().x, 1, 1e-5);
    // The world turn of 30 under a parent turned by 90 leaves 30 - 90 = -60. In the same way the
    // parent's scale of 2 is cancelled, so the world scale stays 1.
    EXPECT_NEAR(y->localRotation(), -60, 1e-3);
}

TEST_F(EngineTest, MessagesReachEveryReceiverAndAMissingReceiverIsLogged) {
    h.loadText(kScene);
    GameObject* a = h.engine().find("A");
    auto* p = a->getComponent<Probe>();
    EXPECT_TRUE(sendMessage(*a, "Add", 5));
    EXPECT_TRUE(sendMessage(*a, "Add", 2.0f));  // numbers convert
    // 5 from the integer and 2 from the float, which is converted to the int that Add takes.
    EXPECT_EQ(p->count, 7);
    EXPECT_FALSE(sendMessage(*a, "Missing"));
    EXPECT_TRUE(h.log().containsExactly(LogLevel::Error, "SendMessage Missing has no receiver!"));
}

TEST_F(EngineTest, SequencesWaitOnScaledTimeAndFixedStepsAndFreezeAtTimeScaleZero) {
    h.loadText(kScene);
    h.frame();
    auto* p = h.engine().find("A")->getComponent<Probe>();
    g_events.clear();
    // The sequence runs inside this call up to its first wait.
    sendMessage(*p->gameObject(), "Run");
    EXPECT_EQ(g_events, std::vector<std::string>{"run0 a"});  // first step at once
    h.engine().setTimeScale(0);
    // Five seconds at a time scale of zero do not count towards the one-second wait.
    h.seconds(5);
    EXPECT_EQ(g_events.size(), 1u);
    h.engine().setTimeScale(1);
    // 0.9 s is short of the wait, and the further 0.2 s makes 1.1 s. Nothing from the frozen
    // stretch may have been added.
    h.seconds(0.9);
    EXPECT_EQ(g_events.size(), 1u);
    h.seconds(0.2);
    // At least two, because the fixed step may already have passed in the same stretch and added
    // run2.
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[1], "run1 a");
    h.frames(2);
    EXPECT_EQ(g_events.back(), "run2 a");
    // A finished sequence is removed from its component.
    EXPECT_EQ(p->runningCoroutines(), 0);
}

TEST_F(EngineTest, SequenceDiesForGoodWhenItsObjectIsHidden) {
    h.loadText(kScene);
    h.frame();
    GameObject* a = h.engine().find("A");
    sendMessage(*a, "Run");
    // Hidden and shown again with no frame between, so the sequence has to end at the hiding
    // itself and not when a frame finds its object hidden.
    a->setActive(false);
    a->setActive(true);
    g_events.clear();
    // Well past the one-second wait, so a surviving sequence would have written run1 by now.
    h.seconds(3);
    for (auto& e : g_events) EXPECT_EQ(e.find("run"), std::string::npos) << e;
}

// Destroys its target in its first Update and notes what it still sees in that frame.
class Killer : public Component {
public:
    GameObject* target = nullptr;
    bool sawTargetAfterDestroy = false;
    static void describe(TypeBuilder<Killer>& b) { b.field("target", &Killer::target); }
    void Update() override {
        if (!target) return;
        engine().destroy(target);
        // Checks both ways of noticing a destroyed object: the lookup by name and the object's own
        // flag.
        sawTargetAfterDestroy = engine().find(target->name) == target && !target->destroyed();
        // Makes the destruction happen once; later updates return at the check above.
        target = nullptr;
    }
};
const Registration<Killer> regKiller{"Killer"};

TEST_F(EngineTest, DestroyDuringAFrameIsDeferredToItsEndAndEndsTheTargetsSequencesAndDelayedCalls) {
    h.loadText(R"({"objects": [{"name": "K", "components": [{"type": "Killer"}]},
        {"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    h.frame();
    GameObject* a = h.engine().find("A");
    auto* p = a->getComponent<Probe>();
    sendMessage(*a, "Run");
    // Leaves two things pending on A: this call in half a second, and the sequence just started,
    // which waits one second.
    p->Invoke("Bump", 0.5f);
    // Drops run0 and the events of the first frame, so the lists below hold just what the
    // destruction causes.
    g_events.clear();
    auto* killer = h.engine().find("K")->getComponent<Killer>();
    killer->target = a;
    h.frame();
    EXPECT_TRUE(killer->sawTargetAfterDestroy);  // still there for the rest of the frame
    EXPECT_TRUE(a->destroyed());
    EXPECT_EQ(h.engine().find("A"), nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"disable a"});
    // Longer than both pending delays, so either would have shown itself by now.
    h.seconds(3);
    EXPECT_EQ(g_events, std::vector<std::string>{"disable a"});  // no "run1 a"
    EXPECT_EQ(p->count, 0);                                      // the delayed Bump died with it

    GameObject* k = h.engine().find("K");
    // The pointer can still be asked for its destroyed flag afterwards, though the lookup no
    // longer finds the object.
    h.engine().destroy(k);  // outside a frame: at once
    EXPECT_EQ(h.engine().find("K"), nullptr);
    EXPECT_TRUE(k->destroyed());
}

TEST_F(EngineTest, HandlesReadAsEmptyOnceTheirObjectIsDestroyedOrFreedWithItsScene) {
    h.loadText(R"({"objects": [{"name": "K", "components": [{"type": "Killer"}]},
        {"name": "A", "components": [{"type": "Probe", "label": "a"}], "children": [{"name": "A1"}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
    h.frame();
    GameObject* a = h.engine().find("A");
    // One handle on the object itself and one on its child, since destroying the parent has to
    // empty both.
    ObjectHandle object(a), child(a->find("A1"));
    ComponentHandle<Probe> component(a->getComponent<Probe>());
    EXPECT_EQ(object.get(), a);
    EXPECT_EQ(component.get(), a->getComponent<Probe>());
    h.find("K")->getComponent<Killer>()->target = a;
    h.frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);

    ObjectHandle other(h.find("B"));
    ComponentHandle<Probe> otherComponent(h.find("B")->getComponent<Probe>());
    ASSERT_TRUE(other && otherComponent);
    // B is not destroyed by name here; it goes because its scene is replaced. A raw pointer to it
    // would dangle, while the handles read as null.
    h.loadText(R"({"objects": [{"name": "New"}]})");
    EXPECT_EQ(other.get(), nullptr);
    EXPECT_EQ(otherComponent.get(), nullptr);
}

// Hides its target in its Awake.
class Hider : public Component {
public:
    GameObject* target = nullptr;
    static void describe(TypeBuilder<Hider>& b) { b.field("target", &Hider::target); }
    void Awake() override {
        if (target) target->setActive(false);
    }
};
const Registration<Hider> regHider{"Hider"};

TEST_F(EngineTest, OnDisableComesOnlyAfterAnOnEnableAndOnceForIt) {
    struct Case {
        const char* what;
        const char* scene;
        // Runs after the scene's first frame, once the shown probes have been enabled.
        std::function<void(Harness&)> act;
        std::vector<std::string> events;
    };
    const char* parentAndChild =
        R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}],
            "children": [{"name": "L", "components": [{"type": "Probe", "label": "l"}]}]}]})";
    // L starts hidden and so gets no OnEnable; neither hiding nor destroying its parent may then
    // give it an OnDisable.
    const char* hiddenChild =
        R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}],
            "children": [{"name": "L", "active": false, "components": [{"type": "Probe", "label": "l"}]}]}]})";
    const Case cases[] = {
        {"hidden, then destroyed",
         parentAndChild,
         [](Harness& h) {
             GameObject* l = h.find("P/L");
             l->setActive(false);
             // L was disabled when it was hidden, so destroying it must not add a second event.
             h.engine().destroy(l);
         },
         {"disable l"}},
        {"a child hidden, then its parent",
         parentAndChild,
         [](Harness& h) {
             // The child goes first, so that hiding the parent finds it already disabled and
             // reports the parent alone.
             h.find("P/L")->setActive(false);
             h.find("P")->setActive(false);
         },
         {"disable l", "disable p"}},
        {"the parent of a child never shown, hidden",
         hiddenChild,
         [](Harness& h) { h.find("P")->setActive(false); },
         {"disable p"}},
        {"the parent of a child never shown, destroyed",
         hiddenChild,
         [](Harness& h) { h.engine().destroy(h.find("P")); },
         {"disable p"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h.loadText(k.scene);
        h.frame();
        // Also drops what the load wrote when it removed the previous case's objects.
        g_events.clear();
        k.act(h);
        h.frame();
        EXPECT_EQ(g_events, k.events);
    }
}

TEST_F(EngineTest, AnObjectHiddenByAnAwakeGetsNoOnEnableUntilItIsShown) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        // The hider first: the hidden object never woke.
        {R"({"objects": [{"name": "H", "components": [{"type": "Hider", "target": "@T"}]},
            {"name": "T", "components": [{"type": "Probe", "label": "t"}]}]})",
         {}},
        // The hidden object first: it woke, but is not enabled.
        {R"({"objects": [{"name": "T", "components": [{"type": "Probe", "label": "t"}]},
            {"name": "H", "components": [{"type": "Hider", "target": "@T"}]}]})",
         {"awake t"}},
    };
    for (const auto& [scene, events] : cases) {
        SCOPED_TRACE(scene);
        Harness fresh;  // nothing of the last scene is left to be disabled by the load
        g_events.clear();
        fresh.loadText(scene);
        fresh.frames(2);
        // In the second case T wakes before the hider does, but enabling comes after all the
        // awakes, so by then T is hidden.
        EXPECT_EQ(g_events, events);
        g_events.clear();
        // Goes through the roots because T is hidden and a lookup by name would miss it.
        for (GameObject* root : fresh.engine().roots())
            if (root->name == "T") root->setActive(true);
        fresh.frame();
        // An empty list means T did not wake during the load, so its first showing also wakes it.
        // If it had already woken, it must not wake twice.
        std::vector<std::string> shown = events.empty() ? std::vector<std::string>{"awake t"} : std::vector<std::string>{};
        for (const char* e : {"enable t", "start t", "update t"}) shown.push_back(e);
        EXPECT_EQ(g_events, shown);
    }
}

// Makes a zero-delay invocation of "Mark" from the step that `from` names, once, and notes the
// frames in which it was made and in which it ran.
class Invoker : public Component {
public:
    std::string from;
    // Frame numbers, with -1 standing for not yet; invokeMark relies on this to act once.
    long long madeIn = -1, ranIn = -1;
    static void describe(TypeBuilder<Invoker>& b) {
        b.field("from", &Invoker::from).op("Mark", &Invoker::Mark).op("Relay", &Invoker::Relay);
    }
    void Start() override {
        if (from == "Start") invokeMark();
        if (from == "sequence") StartCoroutine(Step());
        // Goes through Relay, so that the tested invocation is itself made while another
        // zero-delay invocation runs.
        if (from == "invocation") Invoke("Relay", 0);
    }
    void Update() override {
        if (from == "Update") invokeMark();
    }
    void LateUpdate() override {
        if (from == "LateUpdate") invokeMark();
    }
    Task Step() {
        // Waits a frame first, so the invocation is made by a resumed sequence and not within the
        // Start that began it.
        co_await NextFrame();
        invokeMark();
    }
    void Relay() { invokeMark(); }
    void Mark() { ranIn = engine().frameCount(); }
    void invokeMark() {
        // Update and LateUpdate come here each frame. Without this check, madeIn would move on
        // with every call and no longer belong to the first invocation.
        if (madeIn >= 0) return;
        madeIn = engine().frameCount();
        Invoke("Mark", 0);
    }
};
const Registration<Invoker> regInvoker{"Invoker"};

TEST_F(EngineTest, AZeroDelayInvocationMadeDuringAFrameRunsInTheNextFrame) {
    for (const char* from : {"Start", "Update", "sequence", "invocation", "LateUpdate"}) {
        SCOPED_TRACE(from);
        h.loadText(std::string(R"({"objects": [{"name": "I", "components": [{"type": "Invoker", "from": ")") + from +
                   R"("}]}]})");
        // Enough for the longest routes: Start in one frame, the sequence step or Relay in the
        // next, and Mark in the one after.
        h.frames(4);
        auto* inv = h.find("I")->getComponent<Invoker>();
        ASSERT_GE(inv->madeIn, 0);
        EXPECT_EQ(inv->ranIn, inv->madeIn + 1);
    }
}

TEST_F(EngineTest, AComponentHiddenOrDisabledBeforeItsFirstFrameStartsOnlyOnceShown) {
    struct Case {
        const char* what;
        // Called with false to hide and with true to show again, so one body serves three ways of
        // being out of play.
        std::function<void(GameObject&, bool)> show;
    };
    const Case cases[] = {
        {"its object hidden", [](GameObject& o, bool on) { o.setActive(on); }},
        {"its parent hidden", [](GameObject& o, bool on) { o.parent()->setActive(on); }},
        {"the component disabled", [](GameObject& o, bool on) { o.getComponent<Probe>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.loadText(
            R"({"objects": [{"name": "P", "children": [{"name": "L", "components": [{"type": "Probe", "label": "l"}]}]}]})");
        GameObject& late = *h.find("P/L");
        c.show(late, false);  // woken and enabled by the load, gone again before the first frame
        // Drops the awake and enable of the load and the disable of the hiding.
        g_events.clear();
        h.frames(3);
        EXPECT_EQ(g_events, std::vector<std::string>{});
        c.show(late, true);
        h.frame();
        // No second awake, since the load already woke it; the enable is repeated because it was
        // disabled in between, and Start comes for the first time.
        EXPECT_EQ(g_events, (std::vector<std::string>{"enable l", "start l", "update l"}));
    }
}

TEST_F(EngineTest, CopyKeepsFieldsAndPointsInternalReferencesIntoTheCopy) {
    h.loadText(R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "label": "r", "count": 3,
        "other": "@Root/Kid", "peer": "@Root/Kid"}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "k", "other": "@Outside"}]}]},
        {"name": "Outside"}]})");
    GameObject* root = h.engine().find("Root");
    GameObject* copy = h.engine().instantiate(*root);
    auto* cp = copy->getComponent<Probe>();
    EXPECT_EQ(cp->count, 3);
    // Both kinds of reference, to an object and to a component, must lead to the copy's own Kid
    // and not to the original's.
    EXPECT_EQ(cp->other, copy->find("Kid"));
    EXPECT_EQ(cp->peer, copy->find("Kid")->getComponent<Probe>());
    // A reference to outside the copied tree stays as it was.
    EXPECT_EQ(copy->find("Kid")->getComponent<Probe>()->other, h.engine().find("Outside"));
}

TEST_F(EngineTest, ReloadKeepsSurvivorsOnly) {
    h.loadText(kScene);
    GameObject* a = h.engine().find("A");
    h.engine().keepOnLoad(a->find("A1"));  // marks the whole top-level object
    h.loadText(R"({"objects": [{"name": "New"}]})");
    // The same address, so the object was kept and not built again from the scene.
    EXPECT_EQ(h.engine().find("A"), a);
    EXPECT_NE(h.engine().find("New"), nullptr);
    EXPECT_EQ(h.engine().find("B"), nullptr);
}

TEST_F(EngineTest, SceneFileErrorsNameTheFileAndPlaceAndTheRestStillLoads) {
    // One mistake of each kind: a value of the wrong type, an unknown field, an unknown component
    // type, a reference to nothing, and a missing prefab.
    h.loadText(R"({"objects": [
        {"name": "Good", "components": [{"type": "Probe", "label": "g", "count": "three", "nothing": 1}]},
        {"name": "Bad", "components": [{"type": "NoSuchThing"}, {"type": "Probe", "other": "@Missing"}]},
        {"prefab": "NoSuchPrefab"}
    ]})",
               "broken.json");
    // Both objects exist despite the mistakes in their components; an error costs the faulty part,
    // not the object.
    EXPECT_NE(h.engine().find("Good"), nullptr);
    EXPECT_NE(h.engine().find("Bad"), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "broken.json: Good: Probe.count: expected an integer"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "unknown field 'nothing'"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "unknown component 'NoSuchThing'"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "missing object '@Missing'"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "missing prefab 'NoSuchPrefab'"));
    h.loadText("{not json", "worse.json");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "worse.json: not valid JSON"));
    // A scene name that does not exist is both logged and returned as false.
    EXPECT_FALSE(h.load("NoSuchScene"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Scene 'NoSuchScene' couldn't be loaded"));
}

TEST_F(EngineTest, ATapClicksTheButtonUnderThePointerThroughItsWiring) {
    h.loadText(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "size": [0,0]},
        "components": [{"type": "Probe", "label": "p"}],
        "children": [{"name": "Go", "rect": {"pos": [0, 100], "size": [200, 80]},
            "components": [{"type": "Image"}, {"type": "Button",
                "onClick": [{"target": "@Canvas", "component": "Probe", "op": "Add", "arg": 4}]}]},
          {"name": "Cover", "active": false, "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "size": [0,0]},
            "components": [{"type": "Image"}]}]}]})");
    h.frame();
    auto* p = h.engine().find("Canvas")->getComponent<Probe>();
    EXPECT_TRUE(h.tap("Canvas/Go"));
    EXPECT_EQ(p->count, 4);
    h.engine().find("Canvas")->find("Cover")->setActive(true);  // a full-screen image above blocks it
    // A result from tap itself is not checked here; the count staying at 4 shows that no click
    // came through.
    h.tap("Canvas/Go");
    EXPECT_EQ(p->count, 4);
}

TEST_F(EngineTest, ALiftedFingerLeavesNothingHoveredWhileTheMouseStillHovers) {
    // On a phone the last tapped place must not keep a highlight that reads as a choice.
    h.loadText(R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "size": [0,0]},
        "children": [{"name": "Go", "rect": {"pos": [0, 100], "size": [200, 80]},
            "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    h.frame();
    auto* go = h.engine().find("Canvas/Go")->getComponent<Button>();
    struct Case {
        bool finger;
        bool hoveredAfter;
    };
    for (Case k : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(k.finger ? "finger" : "mouse");
        // The finger case uses touch, which lifts, while tap works with the mouse, which stays
        // where it clicked.
        ASSERT_TRUE(k.finger ? h.touch("Canvas/Go") : h.tap("Canvas/Go"));
        h.frames(2);
        EXPECT_EQ(go->hovered, k.hoveredAfter);
        EXPECT_FALSE(go->pressed);
        // Takes the mouse off the button, so that a hover does not carry over into the next case.
        h.moveMouse({-1000, -1000});
        h.frame();
    }
}

// Fails in every way a component can: in a named call, in its per-frame step, inside a sequence.
class Faulty : public Component {
public:
    bool failUpdate = false;
    bool outerGoesOn = false;
    int updates = 0;
    static void describe(TypeBuilder<Faulty>& b) { b.op("Fail", &Faulty::Fail).op("Outer", &Faulty::Outer); }
    void Fail() { throw std::runtime_error("bad call"); }
    void Update() override {
        // Counted before the throw, so failing updates are included.
        ++updates;
        if (failUpdate) throw std::runtime_error("bad update");
    }
    Task Inner() {
        // The wait makes the error come from a resumed step and not from the call that started the
        // sequence.
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }
    Task Outer() {
        co_await Inner();
        // Reached only if the error of Inner is lost on its way out, which the test checks for.
        outerGoesOn = true;
    }
};
const Registration<Faulty> regFaulty{"Faulty"};

TEST_F(EngineTest, AnErrorInsideAComponentIsLoggedAndTheGameGoesOn) {
    h.loadText(
        R"({"objects": [{"name": "F", "components": [{"type": "Faulty"}]}, {"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    h.frame();
    GameObject* f = h.engine().find("F");
    auto* faulty = f->getComponent<Faulty>();
    // True although the call throws: a receiver was found, and its error goes to the log and not
    // to the caller.
    EXPECT_TRUE(sendMessage(*f, "Fail"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "bad call"));
    sendMessage(*f, "Outer");
    faulty->failUpdate = true;
    h.frames(3);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "bad update"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "bad step"));
    EXPECT_FALSE(faulty->outerGoesOn);  // the whole sequence ends with its nested step
    EXPECT_EQ(faulty->runningCoroutines(), 0);
    // One update in the frame after the load, and three more that each throw.
    EXPECT_EQ(faulty->updates, 4);  // still called every frame
    EXPECT_TRUE(h.engine().find("A")->getComponent<Probe>()->updated);
}

TEST(Numbers, FloatsShowSevenSignificantDigitsAndRoundHalvesToEven) {
    // 1234567 has seven digits and stays plain. 12345678 has eight, so it is rounded to seven and
    // shown with an exponent.
    const std::pair<float, const char*> shown[] = {
        {1900, "1900"},  {12.5f, "12.5"},  {0.1f, "0.1"}, {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {-0.5f, "-0.5"}, {1e-7f, "1E-07"}, {0, "0"},
    };
    for (auto [value, text] : shown) EXPECT_EQ(formatFloat(value), text) << value;
    // 0.5 and 2.5 go down to 0 and 2, while 1.5 and 3.5 go up to 2 and 4. 2.51 is no half and
    // rounds up as usual.
    const std::pair<float, int> rounded[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2}, {3.5f, 4},
                                             {-0.5f, 0}, {-2.5f, -2}, {2.51f, 3}};
    for (auto [value, result] : rounded) EXPECT_EQ(roundToInt(value), result) << value;
}

TEST(Numbers, PointsShowWholeValuesInPlainDigitsHoweverLargeAndOthersAsFloatsDo) {
    // Whole values print the exact number the float holds, so 1e15f shows as 999999986991104, the
    // nearest float to 1e15.
    const std::pair<float, const char*> shown[] = {
        {1900, "1900"},
        {12.5f, "12.5"},
        {0, "0"},
        {12345678.0f, "12345678"},
        {2147483647.0f, "2147483648"},  // the largest bonus a list can give, as a float holds it
        {-2147483648.0f, "-2147483648"},
        {1e15f, "999999986991104"},
        {9007199254740992.0f, "9007199254740992"},
        {0.25f, "0.25"},
    };
    for (auto [value, text] : shown) EXPECT_EQ(formatPoints(value), text) << value;
}

TEST(Numbers, RandomIntegersLeaveOutTheUpperBoundAndFloatsStayWithinBoth) {
    Engine context;  // its generator
    Random::seed(3);
    std::set<int> ints;
    // Three possible values over 2000 draws make it practically certain that each is seen, and the
    // fixed seed keeps the result the same from run to run.
    for (int i = 0; i < 2000; ++i) ints.insert(Random::range(2, 5));
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    // Equal bounds give that bound back, although the upper one is otherwise left out.
    EXPECT_EQ(Random::range(7, 7), 7);
    for (int i = 0; i < 2000; ++i) {
        float f = Random::range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f) << f;
    }
    EXPECT_EQ(Random::range(0.25f, 0.25f), 0.25f);
    // The ends of the draw are the bounds themselves, also where lo + (hi - lo) rounds below hi.
    for (auto [lo, hi] : {std::pair{0.0150000006f, 0.275000006f}, std::pair{0.9f, 1.1f}, std::pair{-1.0f, 1.0f}}) {
        EXPECT_EQ(Random::detail::between(lo, hi, 0), lo);
        EXPECT_EQ(Random::detail::between(lo, hi, 1), hi) << lo << " " << hi;
    }
}

// Throws from the one lifecycle step that `step` names.
class Thrower : public Component {
public:
    std::string step;
    static void describe(TypeBuilder<Thrower>& b) { b.field("step", &Thrower::step); }
    void Awake() override { fail("Awake"); }
    void OnEnable() override { fail("OnEnable"); }
    void Start() override { fail("Start"); }
    void Update() override { fail("Update"); }
    void LateUpdate() override { fail("LateUpdate"); }
    void OnDisable() override { fail("OnDisable"); }
    void OnDestroy() override { fail("OnDestroy"); }
    void fail(const char* now) const {
        // The message names the step, so the log check below can tell which one threw.
        if (step == now) throw std::runtime_error(std::string("boom in ") + now);
    }
};
const Registration<Thrower> regThrower{"Thrower"};

TEST_F(EngineTest, AnErrorEscapingAnyLifecycleStepIsLoggedUnderTheComponentAndTheLoadAndFrameGoOn) {
    for (const char* step : {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(step);
        // Removes the last round's objects before the events and the log are cleared; otherwise
        // their disable would appear in this round's list.
        h.loadText(R"({"objects": []})");
        g_events.clear();
        h.log().clear();
        std::string scene =
            std::string(R"({"objects": [{"name": "T", "components": [{"type": "Thrower", "step": ")") + step +
            R"("}, {"type": "Probe", "label": "t"}]}, {"name": "After", "components": [{"type": "Probe", "label": "b"}]}]})";
        h.loadText(scene);
        h.frames(2);
        // Loading another scene is what brings OnDisable and OnDestroy to the thrower, so those
        // two cases throw during this load.
        h.loadText(R"({"objects": [{"name": "Next", "components": [{"type": "Probe", "label": "n"}]}]})");
        h.frame();
        EXPECT_TRUE(h.log().containsExactly(LogLevel::Error, std::string("Error in Thrower.") + step + ": boom in " + step));
        // The same list for all seven steps: the probe beside the thrower and the one on the next
        // object miss nothing, and the new scene starts normally.
        EXPECT_EQ(g_events, (std::vector<std::string>{"awake t", "awake b", "enable t", "enable b", "start t", "start b",
                                                      "update t", "update b", "disable t", "disable b", "awake n",
                                                      "enable n", "start n", "update n"}));
    }
}

class Waiter : public Component {
public:
    int steps = 0;
    static void describe(TypeBuilder<Waiter>& b) { b.field("steps", &Waiter::steps); }
    void Update() override {
        // Run raises `steps` before its first wait, within this call, so later updates do not
        // start a second sequence.
        if (steps == 0) StartCoroutine(Run());
    }
    Task Run() {
        ++steps;
        // The condition already holds when it is first asked, which is the edge case under test.
        co_await WaitUntil([] { return true; });
        ++steps;
    }
};
const Registration<Waiter> regWaiter{"Waiter"};

TEST_F(EngineTest, AWaitThatHoldsAtOnceStillResumesInALaterFrame) {
    h.loadText(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
    h.frame();  // Start, then Update starts the sequence
    auto* w = h.engine().find("W")->getComponent<Waiter>();
    // A value of 2 here would mean that the wait had been passed within the same frame.
    EXPECT_EQ(w->steps, 1);
    h.frame();
    EXPECT_EQ(w->steps, 2);
}

}  // namespace
