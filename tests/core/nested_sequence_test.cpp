// Nested sequences hand control back to the sequence awaiting them without a symmetric transfer:
// a nested step that ends lets its parent go on at once, in the same frame, at every depth.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/headless/harness.h"

using namespace zw;

namespace {

class Nest : public Component {
public:
    std::vector<std::string> events;
    static void describe(TypeBuilder<Nest>& b) { b.op("Outer", &Nest::Outer); }
    void note(const std::string& what) { events.push_back(what + "@" + std::to_string(Engine::current().frameCount())); }
    Task Instant() {
        note("instant");
        co_return;
    }
    Task Deepest() {
        note("deepest waits");
        co_await NextFrame();
        note("deepest ends");
    }
    Task Middle() {
        co_await Instant();  // ends without waiting: Middle goes on at once
        co_await Deepest();
        note("middle ends");  // no wait of its own after Deepest
    }
    Task Outer() {
        co_await Middle();
        note("outer goes on");
        co_await NextFrame();
        note("outer ends");
    }
};
const Registration<Nest> regNest{"Nest"};

TEST(NestedSequences, AnEndedNestedStepResumesEveryAwaitingSequenceInTheSameFrame) {
    Harness h;
    h.loadText(R"({"objects": [{"name": "N", "components": [{"type": "Nest"}]}]})");
    h.frame();
    GameObject* n = h.engine().find("N");
    auto* nest = n->getComponent<Nest>();
    long long f = h.engine().frameCount();
    sendMessage(*n, "Outer");
    EXPECT_EQ(nest->runningCoroutines(), 1);
    h.frames(3);
    auto at = [&](const char* what, long long frame) { return std::string(what) + "@" + std::to_string(frame); };
    EXPECT_EQ(nest->events,
              (std::vector<std::string>{at("instant", f), at("deepest waits", f), at("deepest ends", f + 1),
                                        at("middle ends", f + 1), at("outer goes on", f + 1), at("outer ends", f + 2)}));
    EXPECT_EQ(nest->runningCoroutines(), 0);
}

}  // namespace
