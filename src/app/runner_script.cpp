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
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        bool tookFrame = false;
        Step s = run(engine, line, dt, tookFrame, error);
        if (s != Step::Run) {
            if (s == Step::Error) error = "script line " + std::to_string(lineNumber_) + " (" + line + "): " + error;
            return s;
        }
        if (tookFrame) break;
    }
    return Step::Run;
}

Script::Step Script::run(Engine& engine, const std::string& line, float dt, bool& tookFrame, std::string& error) {
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    std::string rest;
    std::getline(words, rest);
    rest = trim(rest);

    if (cmd == "wait") {
        double s = 0;
        if (!toNumber(rest, s) || s < 0) {
            error = "wait expects a number of seconds";
            return Step::Error;
        }
        secondsLeft_ = s;
        if (secondsLeft_ > kTimeEpsilon) {
            secondsLeft_ -= dt;
            tookFrame = true;
        }
        return Step::Run;
    }
    if (cmd == "frames") {
        double n = 0;
        if (!toNumber(rest, n) || n < 0 || n != std::floor(n)) {
            error = "frames expects a whole number";
            return Step::Error;
        }
        framesLeft_ = static_cast<long long>(n);
        if (framesLeft_ > 0) {
            --framesLeft_;
            tookFrame = true;
        }
        return Step::Run;
    }
    if (cmd == "tap") {
        GameObject* o = engine.find(rest);
        if (!o) {
            error = "no shown object at '" + rest + "'";
            return Step::Error;
        }
        layoutScene(engine);
        press(tapPoint(*o), true);
        tookFrame = true;
        return Step::Run;
    }
    if (cmd == "click") {
        std::istringstream xy(rest);
        std::string xs, ys, extra;
        xy >> xs >> ys >> extra;
        double x = 0, y = 0;
        if (!toNumber(xs, x) || !toNumber(ys, y) || !extra.empty()) {
            error = "click expects X Y in reference pixels";
            return Step::Error;
        }
        press({float(x), float(y)}, false);
        tookFrame = true;
        return Step::Run;
    }
    if (cmd == "wheel") {
        // The pointer moves to a reference point and the wheel turns there for one frame.
        std::istringstream xys(rest);
        std::string xs, ys, ns, extra;
        xys >> xs >> ys >> ns >> extra;
        double x = 0, y = 0, n = 0;
        if (!toNumber(xs, x) || !toNumber(ys, y) || !toNumber(ns, n) || !extra.empty()) {
            error = "wheel expects X Y STEPS (reference pixels; steps up positive)";
            return Step::Error;
        }
        InputDevice::setMousePosition({float(x), float(y)});
        InputDevice::addWheel(float(n));
        tookFrame = true;
        return Step::Run;
    }
    if (cmd == "key") {
        auto k = keyNamed(rest);
        if (!k) {
            error = "unknown key '" + rest + "'";
            return Step::Error;
        }
        if (!AdOverlay::takeKey(*k, true)) InputDevice::setKey(*k, true);
        releaseKey_ = k;
        tookFrame = true;
        return Step::Run;
    }
    if (cmd == "shot") {
        if (rest.empty()) {
            error = "shot expects a file name";
            return Step::Error;
        }
        if (!writeScreenshot(engine, canvas_, rest)) outputFailed_ = true;
        return Step::Run;
    }
    if (cmd == "dump") {
        if (rest.empty()) {
            error = "dump expects a file name or -";
            return Step::Error;
        }
        if (!writeDump(engine, rest)) outputFailed_ = true;
        return Step::Run;
    }
    if (cmd == "quit") return Step::Quit;
    error = "unknown command '" + cmd + "'";
    return Step::Error;
}

}  // namespace zw
