// The runner's script interpreter driven one line at a time from outside, as a page would: each
// line gives its reply at once, a line that takes frames keeps it busy until they have run.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "platform/headless/script.h"

using namespace zw;

namespace {

TEST(ScriptInterpreter, TakesOneLineAtATimeAndRepliesWithTheDumpOrTheError) {
    Harness h;
    // The two rects are 200 x 100 and 600 apart, so a tap on Hide cannot land on Message.
    h.loadText(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        "children": [{"name": "Message", "rect": {"pos": [0, 300], "size": [200, 100]}, "components": [{"type": "Image"}]},
                     {"name": "Hide", "rect": {"pos": [0, -300], "size": [200, 100]},
                      "components": [{"type": "Image"}, {"type": "Button", "onClick": [
                          {"target": "@Canvas/Message", "component": "GameObject", "op": "SetActive", "arg": false}]}]}]}]})");
    ScriptInterpreter script(h.loop());
    using Status = ScriptInterpreter::Reply::Status;
    // Feeds a line, then steps frames until the interpreter is no longer busy, and returns how
    // many ran. The count starts after feed, so it covers just the frames the line left to be
    // stepped.
    auto framesFor = [&](const std::string& line) {
        ScriptInterpreter::Reply r = script.feed(line);
        EXPECT_EQ(r.status, Status::Ok) << line << ": " << r.text;
        long long before = h.engine().frameCount();
        while (script.busy()) script.stepFrame();
        return h.engine().frameCount() - before;
    };
    EXPECT_EQ(framesFor("frames 3"), 3);
    // Half a second takes 30 frames because the loop advances 1/60 s a frame.
    EXPECT_EQ(framesFor("wait 0.5"), 30);
    EXPECT_EQ(framesFor("# a comment"), 0);
    EXPECT_EQ(framesFor("tap Canvas/Hide"), 2);  // pressed in one frame, released in the next
    // The lookup passes over the hidden object, while the dump below must still list it.
    EXPECT_EQ(h.find("Canvas/Message"), nullptr);

    ScriptInterpreter::Reply dump = script.feed("dump -");
    EXPECT_EQ(dump.status, Status::Ok);
    EXPECT_FALSE(script.busy());
    const Json d = Json::parse(dump.text);
    EXPECT_EQ(d["scene"], "TestScene");
    // Turns true only for an entry that is present and marked as not shown, so a missing entry
    // fails as well as a visible one.
    bool messageListed = false;
    for (const Json& o : d["objects"])
        if (o["path"] == "Canvas/Message") messageListed = o["shown"] == false;
    EXPECT_TRUE(messageListed);

    // The tap fails because the earlier tap on Hide has already hidden Message.
    const std::pair<const char*, const char*> mistakes[] = {
        {"bogus", "unknown command 'bogus'"},
        {"tap Canvas/Message", "no shown object at 'Canvas/Message'"},
        {"frames 1.5", "frames expects a whole number"},
        {"key Tab", "unknown key 'Tab'"},
    };
    for (auto [line, text] : mistakes) {
        ScriptInterpreter::Reply r = script.feed(line);
        EXPECT_EQ(r.status, Status::Error) << line;
        EXPECT_EQ(r.text, text);
        // A refused line must leave nothing pending, or the next one would be fed to a busy
        // interpreter.
        EXPECT_FALSE(script.busy()) << line;
    }
    EXPECT_EQ(script.feed("quit").status, Status::Quit);
}

}  // namespace
