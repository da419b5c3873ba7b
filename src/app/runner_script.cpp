#include "app/runner_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/core/log.h"
#include "platform/headless/state_dump.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/screenshot.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {

namespace {
constexpr double kTimeEpsilon = 1e-6;

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}
}  // namespace

bool writeDump(const Engine& engine, const std::string& target) {
    std::string text = stateDump(engine).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (target == "-") {
        std::cout << text << '\n' << std::flush;
        return bool(std::cout);
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) {
        logError("Cannot write the dump " + target);
        return false;
    }
    return true;
}

bool writeScreenshot(Engine& engine, std::unique_ptr<SoftwareCanvas>& canvas, const std::string& file) {
    if (!canvas) canvas = std::make_unique<SoftwareCanvas>();
    return canvas->savePng(engine, file);
}

std::optional<Key> keyNamed(const std::string& n) {
    static const std::pair<const char*, Key> names[] = {
        {"Return", Key::Return}, {"Enter", Key::Return},   {"Escape", Key::Escape},     {"Back", Key::Escape},
        {"Space", Key::Space},   {"Up", Key::Up},           {"Down", Key::Down},         {"Left", Key::Left},
        {"Right", Key::Right},   {"A", Key::A},             {"D", Key::D},               {"W", Key::W},
        {"S", Key::S},           {"PadA", Key::PadA},       {"PadB", Key::PadB},         {"PadUp", Key::PadUp},
        {"PadDown", Key::PadDown}, {"PadLeft", Key::PadLeft}, {"PadRight", Key::PadRight},
    };
    for (auto& [name, k] : names)
        if (n == name) return k;
    return std::nullopt;
}

void Script::press(Vec2 p, bool finger) {
    InputDevice::setMousePosition(p);
    if (finger) InputDevice::setTouchCount(1);
    if (!AdOverlay::takePointer(p, true)) InputDevice::setMouseButton(0, true);
    releaseMouse_ = true;
}

Script::Step Script::beforeFrame(Engine& engine, float dt, std::string& error) {
    if (releaseMouse_) {
        releaseMouse_ = false;
        InputDevice::setTouchCount(0);
        if (!AdOverlay::takePointer(Input::mousePosition(), false)) InputDevice::setMouseButton(0, false);
        return Step::Run;
    }
    if (releaseKey_) {
        Key k = *releaseKey_;
        releaseKey_.reset();
        if (!AdOverlay::takeKey(k, false)) InputDevice::setKey(k, false);
        return Step::Run;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return Step::Run;
    }
    if (secondsLeft_ > kTimeEpsilon) {
        secondsLeft_ -= dt;
        return Step::Run;
    }
    while (!ended_) {
        std::string line;
        if (!std::getline(in_, line)) {
            ended_ = true;
            break;
        }
        ++lineNumber_;
        if (isScriptBlank(line)) continue;
        line = trim(line);
        bool tookFrame = false;
        std::optional<ScriptCommand> command = parseScriptCommand(line, error);
        Step s = command ? run(engine, *command, dt, tookFrame, error) : Step::Error;
        if (s != Step::Run) {
            if (s == Step::Error) error = "script line " + std::to_string(lineNumber_) + " (" + line + "): " + error;
            return s;
        }
        if (tookFrame) break;
    }
    return Step::Run;
}

bool isScriptBlank(const std::string& line) {
    std::string t = trim(line);
    return t.empty() || t[0] == '#';
}

std::optional<ScriptCommand> parseScriptCommand(const std::string& line, std::string& error) {
    using Kind = ScriptCommand::Kind;
    std::istringstream words(trim(line));
    std::string cmd;
    words >> cmd;
    std::string rest;
    std::getline(words, rest);
    rest = trim(rest);
    ScriptCommand c;
    auto fail = [&](std::string why) -> std::optional<ScriptCommand> {
        error = std::move(why);
        return std::nullopt;
    };
    // Numbers that fit the engine's single-precision coordinates.
    auto coordinate = [](const std::string& s, float& out) {
        double d = 0;
        if (!toNumber(s, d) || std::abs(d) > 1e9) return false;
        out = float(d);
        return true;
    };

    if (cmd == "wait") {
        c.kind = Kind::Wait;
        if (!toNumber(rest, c.seconds) || c.seconds < 0) return fail("wait expects a number of seconds");
    } else if (cmd == "frames") {
        c.kind = Kind::Frames;
        double n = 0;
        // Up to 2^53, where a double still counts whole frames exactly.
        if (!toNumber(rest, n) || n < 0 || n != std::floor(n) || n > 9007199254740992.0)
            return fail("frames expects a whole number");
        c.frames = static_cast<long long>(n);
    } else if (cmd == "tap") {
        c.kind = Kind::Tap;
        c.text = rest;
    } else if (cmd == "click") {
        c.kind = Kind::Click;
        std::istringstream xy(rest);
        std::string xs, ys, extra;
        xy >> xs >> ys >> extra;
        if (!coordinate(xs, c.point.x) || !coordinate(ys, c.point.y) || !extra.empty())
            return fail("click expects X Y in reference pixels");
    } else if (cmd == "wheel") {
        c.kind = Kind::Wheel;
        std::istringstream xys(rest);
        std::string xs, ys, ns, extra;
        xys >> xs >> ys >> ns >> extra;
        if (!coordinate(xs, c.point.x) || !coordinate(ys, c.point.y) || !coordinate(ns, c.steps) || !extra.empty())
            return fail("wheel expects X Y STEPS (reference pixels; steps up positive)");
    } else if (cmd == "key") {
        c.kind = Kind::Key;
        auto k = keyNamed(rest);
        if (!k) return fail("unknown key '" + rest + "'");
        c.key = *k;
    } else if (cmd == "shot") {
        c.kind = Kind::Shot;
        c.text = rest;
        if (rest.empty()) return fail("shot expects a file name");
    } else if (cmd == "dump") {
        c.kind = Kind::Dump;
        c.text = rest;
        if (rest.empty()) return fail("dump expects a file name or -");
    } else if (cmd == "quit") {
        c.kind = Kind::Quit;
    } else {
        return fail("unknown command '" + cmd + "'");
    }
    return c;
}

Script::Step Script::run(Engine& engine, const ScriptCommand& c, float dt, bool& tookFrame, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait:
            secondsLeft_ = c.seconds;
            if (secondsLeft_ > kTimeEpsilon) {
                secondsLeft_ -= dt;
                tookFrame = true;
            }
            return Step::Run;
        case Kind::Frames:
            framesLeft_ = c.frames;
            if (framesLeft_ > 0) {
                --framesLeft_;
                tookFrame = true;
            }
            return Step::Run;
        case Kind::Tap: {
            GameObject* o = engine.find(c.text);
            if (!o) {
                error = "no shown object at '" + c.text + "'";
                return Step::Error;
            }
            layoutScene(engine);
            press(tapPoint(*o), true);
            tookFrame = true;
            return Step::Run;
        }
        case Kind::Click:
            press(c.point, false);
            tookFrame = true;
            return Step::Run;
        case Kind::Wheel:
            // The pointer moves to a reference point and the wheel turns there for one frame.
            InputDevice::setMousePosition(c.point);
            InputDevice::addWheel(c.steps);
            tookFrame = true;
            return Step::Run;
        case Kind::Key:
            if (!AdOverlay::takeKey(c.key, true)) InputDevice::setKey(c.key, true);
            releaseKey_ = c.key;
            tookFrame = true;
            return Step::Run;
        case Kind::Shot:
            if (!writeScreenshot(engine, canvas_, c.text)) outputFailed_ = true;
            return Step::Run;
        case Kind::Dump:
            if (!writeDump(engine, c.text)) outputFailed_ = true;
            return Step::Run;
        case Kind::Quit: return Step::Quit;
    }
    return Step::Run;
}

}  // namespace zw
