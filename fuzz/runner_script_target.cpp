#include <sstream>
#include <string>

#include "app/runner_script.h"
#include "fuzz/targets.h"
#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "platform/sdl/screenshot.h"  // the script owns a canvas for its shots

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
}  // namespace

int runnerScript(const std::uint8_t* data, std::size_t size) {
    zw::setLogToStderr(false);
    // Lines that would write a file are dropped, as the script reader itself reads them.
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string kept, line, error;
    while (std::getline(lines, line)) {
        auto command = zw::isScriptBlank(line) ? std::nullopt : zw::parseScriptCommand(line, error);
        using Kind = zw::ScriptCommand::Kind;
        if (command && (command->kind == Kind::Shot || command->kind == Kind::Dump)) continue;
        kept += line + '\n';
    }
    zw::Harness h;
    h.loadText(kScene, "FuzzScene");
    std::istringstream in(kept);
    zw::Script script(in);
    for (int frame = 0; frame < kFrameBudget && !script.ended(); ++frame) {
        zw::Script::Step s = script.beforeFrame(h.engine(), h.frameTime(), error);
        if (s != zw::Script::Step::Run) break;
        h.frame();
    }
    return 0;
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::runnerScript)
