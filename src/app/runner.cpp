#include "app/runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/runner_script.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/openal_audio.h"
#include "platform/sdl/os.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/store/file_prefs.h"
#include "quiz/custom_list.h"

namespace zw {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a hitch longer than this is not passed on to the game
const char* const kStartScene = "ZW_StartMenu";
const char* const kFallbackScene = "ZW_Game1";

void say(const std::string& text) { std::cerr << "zwquiz: " << text << '\n'; }

void chooseStore(const RunnerOptions& o) {
    // A headless run touches no player's file unless a store is named.
    const char* env = std::getenv("ZW_STORE");
    if (o.headless && !o.store && !(env && *env)) return;
    setPrefs(std::make_unique<FilePrefs>(chooseStorePath(o.store, defaultStorePath)));
}

// Ties the run's end to the frame or time bound, if one was given.
struct Bound {
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool any() const { return frames || seconds; }
    bool reached(long long framesRun, double secondsRun) const {
        if (frames) return framesRun >= *frames;
        if (seconds) return secondsRun >= *seconds - 1e-6;
        return false;
    }
};

}  // namespace

int runGame(const RunnerOptions& o) {
    if (!o.assets.empty()) setAssetDir(o.assets);

    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string why;
        window = Window::open("ZW Quiz", why);
        if (!window) {
            say("no display available (" + why + ").");
            say("Run with --headless to play without a window, e.g. ./play --headless --seconds 5 --screenshot shot.png");
            return kRunBadArguments;
        }
    }

    chooseStore(o);
    for (auto& [key, value] : o.prefs) prefs().setFloat(key, value);
    Random::seed(o.seed ? *o.seed
                        : o.headless ? 1
                                     : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (o.headless) {
        // Ads arrive after a fixed number of frames, so that a headless run repeats exactly.
        SimulatedAdsSettings s;
        s.delayFrames = 60;
        s.delaySeconds = 0;
        setAds(std::make_unique<SimulatedAds>(s));
    } else if (auto device = OpenAlOutput::open()) {
        setAudioOutput(std::move(device));
    }
    // The device closes after the engine (declared below) has stopped its sources.
    struct CloseAudio {
        ~CloseAudio() { setAudioOutput(nullptr); }
    } closeAudio;
    AdOverlay::install();

    Engine engine;
    engine.overrides = o.sets;

    std::string scene = o.scene;
    if (o.list) {
        std::string why;
        if (!Owlery::OWLCustomList::choose(*o.list, why)) {
            say("--list: " + why);
            return kRunBadArguments;
        }
        scene = Owlery::OWLCustomList::kSceneName;
    }
    if (scene.empty()) {
        scene = kStartScene;
        if (!engine.sceneExists(scene)) {
            say(std::string("no scene ") + kStartScene + " yet; starting " + kFallbackScene + " instead");
            scene = kFallbackScene;
        }
    }
    if (!engine.sceneExists(scene)) {
        say("unknown scene '" + scene + "' (no file " + engine.scenePath(scene) + ")");
        return kRunBadArguments;
    }
    engine.loadScene(scene);
    if (!engine.overrideErrors.empty()) {
        for (auto& e : engine.overrideErrors) say("--set: " + e);
        return kRunBadArguments;
    }

    std::ifstream scriptFile;
    std::unique_ptr<Script> script;
    if (o.script) {
        if (*o.script == "-") {
            script = std::make_unique<Script>(std::cin);
        } else {
            scriptFile.open(*o.script);
            if (!scriptFile) {
                say("cannot read the script " + *o.script);
                return kRunBadArguments;
            }
            script = std::make_unique<Script>(scriptFile);
        }
    }

    Bound bound{o.frames, o.seconds};
    long long framesRun = 0;
    double secondsRun = 0;
    int status = kRunOk;
    auto last = std::chrono::steady_clock::now();
    InputDevice::reset();
    while (!bound.reached(framesRun, secondsRun)) {
        float dt = kHeadlessFrame;
        if (window) {
            auto now = std::chrono::steady_clock::now();
            if (framesRun > 0) dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestFrame);
            last = now;
        }
        InputDevice::beginFrame(dt);
        if (window && !window->pumpEvents()) break;
        if (script) {
            std::string error;
            Script::Step s = script->beforeFrame(engine, dt, error);
            if (s == Script::Step::Error) {
                say(error);
                status = kRunScriptError;
                break;
            }
            if (s == Script::Step::Quit) break;
        }
        // Once the script is done, a run without a bound ends (a window without a script stays open).
        bool scriptDone = !script || script->ended();
        if (scriptDone && !bound.any() && framesRun > 0 && (script || o.headless)) break;
        engine.step(dt);
        ++framesRun;
        secondsRun += dt;
        if (window) window->present(engine);
        if (engine.quitRequested()) break;
    }

    std::unique_ptr<SoftwareCanvas> canvas;
    bool outputFailed = script && script->outputFailed();
    if (!o.screenshot.empty() && !writeScreenshot(engine, canvas, o.screenshot)) outputFailed = true;
    if (!o.dump.empty() && !writeDump(engine, o.dump)) outputFailed = true;
    if (status == kRunOk && outputFailed) status = kRunOutputFailed;
    return status;
}

}  // namespace zw
