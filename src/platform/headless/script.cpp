/*
 * Turns script lines into pending work and spends it frame by frame. feed either answers at once
 * (shot, dump, quit, errors) or fills one of three stores: queued input, a frame count or a time
 * to wait. beforeFrame draws on one store per frame, and afterFrame takes the frame's length off a
 * wait. The driver must run frames until busy() is false before feeding again, because a new wait
 * or frames command overwrites the amount left.
 */
#include "platform/headless/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/headless/state_dump.h"
#include "platform/ui/ui_input.h"

namespace zw {

namespace {

// Accepts a string only if strtod consumes it to the end, so "5s" and "abc" fail. errno is cleared
// first because strtod sets it on a range error but never resets it; isfinite then refuses "inf"
// and "nan", which strtod itself accepts.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// The words after the command, exactly `n` of them as numbers that fit the engine's floats.
bool numbers(const std::string& rest, std::vector<double>& out, size_t n) {
    std::istringstream in(rest);
    std::string word;
    while (in >> word) {
        double v = 0;
        // The limit matters because callers cast these doubles to float, and a value beyond
        // float's range has no defined result.
        if (!toNumber(word, v) || std::abs(v) > double(std::numeric_limits<float>::max())) return false;
        out.push_back(v);
    }
    return out.size() == n;
}

ScriptInterpreter::Reply error(std::string text) { return {ScriptInterpreter::Reply::Status::Error, std::move(text)}; }

}  // namespace

std::string trimScriptLine(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string dumpText(const Engine& engine) {
    // The replace handler substitutes U+FFFD for invalid UTF-8 in names or texts, where the
    // default handler would throw.
    return stateDump(engine).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool writeDump(const Engine& engine, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dumpText(engine) << '\n';
    if (!out) {
        logError("Cannot write the dump " + file);
        return false;
    }
    return true;
}

// Matching is exact and case-sensitive. Two names may share a key, as Return and Enter do.
std::optional<Key> keyNamed(const std::string& n) {
    static const std::pair<const char*, Key> names[] = {
        {"Return", Key::Return},
        {"Enter", Key::Return},
        {"Escape", Key::Escape},
        {"Back", Key::Escape},
        {"Space", Key::Space},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"A", Key::A},
        {"D", Key::D},
        {"W", Key::W},
        {"S", Key::S},
        {"PadA", Key::PadA},
        {"PadB", Key::PadB},
        {"PadUp", Key::PadUp},
        {"PadDown", Key::PadDown},
        {"PadLeft", Key::PadLeft},
        {"PadRight", Key::PadRight},
    };
    for (auto& [name, k] : names)
        if (n == name) return k;
    return std::nullopt;
}

void ScriptInterpreter::tap(Vec2 p, bool finger) {
    // Each entry of queued_ is the input of one frame, so a tap stays spread over as many frames
    // as tapFrames returns.
    for (auto& frame : tapFrames(p, finger)) queued_.push_back(std::move(frame));
}

ScriptInterpreter::Reply ScriptInterpreter::feed(const std::string& raw) {
    const std::string line = trimScriptLine(raw);
    if (line.empty() || line[0] == '#') return {};
    std::istringstream words(line);
    std::string cmd;
    words >> cmd;
    std::string rest;
    // Takes everything after the command, so object paths and file names may contain spaces.
    std::getline(words, rest);
    rest = trimScriptLine(rest);
    Engine& engine = loop_.engine();

    if (cmd == "wait") {
        double s = 0;
        if (!toNumber(rest, s) || s < 0) return error("wait expects a number of seconds");
        // Only stores the time; the frames that follow use it up. With frames of 1/60 s, "wait
        // 0.05" takes three.
        secondsLeft_ = s;
        return {};
    }
    if (cmd == "frames") {
        double n = 0;
        // Up to 2^53, where a double still counts whole frames exactly (and a count converts).
        if (!toNumber(rest, n) || n < 0 || n != std::floor(n) || n > 9007199254740992.0)
            return error("frames expects a whole number");
        framesLeft_ = static_cast<long long>(n);
        return {};
    }
    if (cmd == "tap") {
        // The point is fixed now, before any further frame runs, so an object that moves
        // afterwards isn't followed.
        auto p = tapPointOf(engine, rest);
        if (!p) return error("no shown object at '" + rest + "'");
        tap(*p, true);
        return {};
    }
    if (cmd == "click") {
        std::vector<double> xy;
        if (!numbers(rest, xy, 2)) return error("click expects X Y in reference pixels");
        tap({float(xy[0]), float(xy[1])}, false);
        return {};
    }
    if (cmd == "wheel") {
        // The pointer moves to a reference point and the wheel turns there for one frame.
        std::vector<double> xyn;
        if (!numbers(rest, xyn, 3)) return error("wheel expects X Y STEPS (reference pixels; steps up positive)");
        // Both events share one frame, with the move first, so the wheel turns at the new
        // position.
        queued_.push_back({InputEvent::move({float(xyn[0]), float(xyn[1])}), InputEvent::wheel(float(xyn[2]))});
        return {};
    }
    if (cmd == "key") {
        auto k = keyNamed(rest);
        if (!k) return error("unknown key '" + rest + "'");
        // Press and release are separate entries, so the key is down for one whole frame before it
        // comes up.
        queued_.push_back({InputEvent::keyChange(*k, true)});
        queued_.push_back({InputEvent::keyChange(*k, false)});
        return {};
    }
    if (cmd == "drop") {
        // A file dropped on the window, as the window backend reports one.
        if (rest.empty()) return error("drop expects a file name");
        queued_.push_back({InputEvent::fileOpened(rest)});
        return {};
    }
    if (cmd == "shot") {
        if (rest.empty()) return error("shot expects a file name");
        if (loop_.backend().saveScreenshot(engine, rest)) return {};
        // A failed write isn't a script error: the status stays Ok so the run can go on, while
        // this flag, never cleared here, remembers the failure for the end.
        outputFailed_ = true;
        return {Reply::Status::Ok, {}, true};
    }
    if (cmd == "dump") {
        if (rest.empty()) return error("dump expects a file name or -");
        if (rest == "-") return {Reply::Status::Ok, dumpText(engine)};
        if (writeDump(engine, rest)) return {};
        outputFailed_ = true;
        return {Reply::Status::Ok, {}, true};
    }
    if (cmd == "quit") return {Reply::Status::Quit, {}};
    return error("unknown command '" + cmd + "'");
}

bool ScriptInterpreter::stepFrame() {
    beforeFrame();
    bool running = loop_.step();
    // The length is read after the step, once the engine holds the times of the frame just run.
    afterFrame(float(loop_.engine().unscaledDeltaTime() + loop_.engine().stillTime()));
    return running;
}

// Queued input goes first, then counted frames, then waiting time, and a frame draws on only one
// of them. A frame that delivers input therefore uses up none of a wait.
void ScriptInterpreter::beforeFrame() {
    waitingThisFrame_ = false;
    if (!queued_.empty()) {
        for (const InputEvent& e : queued_.front()) loop_.inject(e);
        queued_.pop_front();
    } else if (framesLeft_ > 0) {
        --framesLeft_;
    } else if (secondsLeft_ > kTimeEpsilon) {
        // Only marks the frame, as its length isn't known until afterFrame. The epsilon in the
        // test keeps a tiny rounding remainder from costing one more frame.
        waitingThisFrame_ = true;
    }
}

void ScriptInterpreter::afterFrame(float frameTime) {
    // May go slightly below zero when the last frame overshoots; busy() treats that as finished,
    // and the next wait replaces the value.
    if (waitingThisFrame_) secondsLeft_ -= frameTime;
    waitingThisFrame_ = false;
}

}  // namespace zw
