#include <sstream>
#include <string>

#include "fuzz/targets.h"
#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "platform/headless/script.h"

namespace zwfuzz {

namespace {
// A canvas with a button, a label and a hidden panel, for taps, clicks and keys to land on.
const char* const kScene = R"({"objects": [
  {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
    {"name": "Button", "rect": {"pos": [0, 0], "size": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "@Canvas/Panel", "component": "GameObject", "op": "SetActive", "arg": true}]}],
     "children": [{"name": "Text", "rect": {"size": [200, 80]}, "components": [{"type": "Text", "text": "按鈕"}]}]},
    {"name": "Panel", "active": false, "rect": {"size": [300, 300]}, "components": [{"type": "Image"}]}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})";
constexpr int kFrameBudget = 300;  // waits and frame counts are cut short here

// The command word of a line, read as the interpreter reads it.
std::string commandOf(const std::string& line) {
    std::istringstream words(zw::trimScriptLine(line));
    std::string cmd;
    words >> cmd;
    return cmd;
}
}  // namespace

int runnerScript(const std::uint8_t* data, std::size_t size) {
    zw::Harness h;
    zw::setLogToStderr(false);
    h.loadText(kScene, "FuzzScene");
    zw::ScriptInterpreter script(h.loop());
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int frames = 0;
    while (std::getline(lines, line) && frames < kFrameBudget) {
        // Lines that would write a file, or read one of the machine's, are left out.
        if (const std::string cmd = commandOf(line); cmd == "shot" || cmd == "dump" || cmd == "drop") continue;
        const zw::ScriptInterpreter::Reply r = script.feed(line);
        if (r.status != zw::ScriptInterpreter::Reply::Status::Ok) break;
        while (script.busy() && frames < kFrameBudget && script.stepFrame()) ++frames;
    }
    return 0;
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::runnerScript)
