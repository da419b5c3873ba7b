/*
 * Plays one run of the game from parsed options and returns its exit status. The setup goes in a
 * fixed order: asset folder, backend, store, random seed, ads, main loop, field overrides, then
 * the first scene. After that each pass of the loop lets the script reader feed lines to the
 * interpreter, which steps one frame, until the bound, the script or the game ends the run. The
 * screenshot and the dump are taken last, from the state the loop left.
 */
#include "app/runner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/runner_script.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/assets.h"
#include "platform/core/random.h"
#include "platform/headless/headless_backend.h"
#include "platform/main_loop.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/os.h"
#include "platform/store/file_prefs.h"
#include "quiz/custom_list.h"

namespace zw {

namespace {

const char* const kStartScene = "ZW_StartMenu";
const char* const kFallbackScene = "ZW_Game1";

// Goes to standard error, so that with "--dump -" standard output carries the JSON alone.
void say(const std::string& text) { std::cerr << "zwquiz: " << text << '\n'; }

void chooseStore(const RunnerOptions& o) {
    // A headless run touches no player's file unless a store is named.
    const char* env = std::getenv("ZW_STORE");
    // An empty ZW_STORE counts as unset. Returning here leaves the store as the engine context has
    // it, and --pref values are then written there.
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
        // Frame times are summed as doubles, so sixty steps of 1/60 s may end just below 1; the
        // tolerance keeps --seconds 1 from running a 61st frame. With --seconds 0 or --frames 0
        // the bound is reached before the first frame.
        if (seconds) return secondsRun >= *seconds - 1e-6;
        return false;
    }
};

}  // namespace

int runGame(const RunnerOptions& o) {
    Engine engine;  // the context comes first: everything below lives in it
    if (!o.assets.empty()) setAssetDir(o.assets);

    std::unique_ptr<Backend> backend;
    if (o.headless) {
        auto headless = std::make_unique<HeadlessBackend>();
        ScreenMetrics m = headless->screen();
        if (o.screen) m.width = o.screen->width, m.height = o.screen->height;
        if (o.insets) m.insets = *o.insets;
        headless->setScreen(m);
        backend = std::move(headless);
    } else {
        std::string why;
        std::unique_ptr<SdlBackend> window = SdlBackend::open("ZW Quiz", why);
        if (!window) {
            // Said in both languages: a player reads the first, a script may look for the second.
            const std::string command = isInstalledCopy() ? "zwquiz" : "./play";
            say("沒有可以開視窗的螢幕（no display available: " + why + "）。");
            say("沒有視窗也可以執行，例如：" + command + " --headless --seconds 5 --screenshot shot.png");
            return kRunBadArguments;
        }
        if (o.screen) window->setWindowSize(int(std::lround(o.screen->width)), int(std::lround(o.screen->height)));
        if (o.insets) window->setInsets(*o.insets);
        backend = std::move(window);
    }

    chooseStore(o);
    // Must follow chooseStore, or the values would go to the store that it replaces.
    for (auto& [key, value] : o.prefs) prefs().setFloat(key, value);
    // A headless run without --seed uses 1 and so repeats; a window takes the clock and differs
    // from run to run.
    Random::seed(o.seed       ? *o.seed
                 : o.headless ? 1
                              : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (o.headless) {
        // Ads arrive after a fixed number of frames, so that a headless run repeats exactly.
        SimulatedAdsSettings s;
        // At 1/60 s a frame this is one simulated second.
        s.delayFrames = 60;
        s.delaySeconds = 0;
        setAds(std::make_unique<SimulatedAds>(s));
    }
    MainLoop loop(engine, *backend);

    // Set before loadScene, which applies them and collects what did not fit in overrideErrors,
    // read just below.
    engine.overrides = o.sets;

    std::string scene = o.scene;
    if (o.list) {
        std::string why;
        if (!Owlery::OWLCustomList::choose(*o.list, why)) {
            say("--list 的題目清單無法讀取：" + why);
            return kRunBadArguments;
        }
        scene = Owlery::OWLCustomList::kSceneName;
    }
    if (scene.empty()) {
        scene = kStartScene;
        // The fallback serves only a run that names no scene; a --scene that does not exist ends
        // the run with kRunBadArguments.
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
    ScriptInterpreter interpreter(loop);
    std::unique_ptr<ScriptReader> script;
    if (o.script) {
        if (*o.script == "-") {
            script = std::make_unique<ScriptReader>(std::cin, interpreter);
        } else {
            scriptFile.open(*o.script);
            if (!scriptFile) {
                say("cannot read the script " + *o.script);
                return kRunBadArguments;
            }
            script = std::make_unique<ScriptReader>(scriptFile, interpreter);
        }
    }

    Bound bound{o.frames, o.seconds};
    long long framesRun = 0;
    double secondsRun = 0;
    int status = kRunOk;
    while (!bound.reached(framesRun, secondsRun)) {
        if (script) {
            std::string error;
            ScriptReader::Step s = script->readWhileIdle(error);
            if (s == ScriptReader::Step::Error) {
                say(error);
                status = kRunScriptError;
                break;
            }
            if (s == ScriptReader::Step::Quit) break;
        }
        // Once the script is done, a run without a bound ends (a window without a script stays open).
        bool scriptDone = !script || (script->ended() && !interpreter.busy());
        // Asking for framesRun > 0 gives a headless run without script or bound exactly one frame,
        // so its screenshot shows a played frame. With a bound, the run goes on after the script
        // has ended until the bound is reached.
        if (scriptDone && !bound.any() && framesRun > 0 && (script || o.headless)) break;
        bool running = interpreter.stepFrame();
        ++framesRun;
        secondsRun += engine.unscaledDeltaTime() + engine.stillTime();
        if (!running) break;
    }

    bool outputFailed = script && script->outputFailed();
    if (!o.screenshot.empty() && !backend->saveScreenshot(engine, o.screenshot)) outputFailed = true;
    if (!o.dump.empty()) {
        // The write stands left of the ||, so it happens even when an earlier output failed, and
        // that earlier failure is kept. The flush makes a failed write show here.
        if (o.dump == "-") outputFailed = !(std::cout << dumpText(engine) << '\n' << std::flush) || outputFailed;
        else if (!writeDump(engine, o.dump)) outputFailed = true;
    }
    // A script error keeps its own status even if an output failed too.
    if (status == kRunOk && outputFailed) status = kRunOutputFailed;
    return status;
}

}  // namespace zw
