// ZW Quiz in a browser tab: the window backend on the page's canvas, the store on IndexedDB,
// the loop driven once per animation frame by the browser (platform/browser/main_loop.h).
//
// The page's script reaches the game through three exported calls:
//   zw_command(line)     queues a runner script line (README, "Black-box runner"); when it has
//                        run, the page's Module.zwCommandDone(id, ok, reply) is called with what
//                        it printed ("dump -" prints the dump) or the script error
//   zw_tap_point(path)   where a shown object's tap lands, in CSS pixels of the page, as "x y"
//                        (empty when there is no such object), so tests can tap it with real
//                        touch events
//   zw_back_key()        the back gesture (platform/browser/browser.h)
//
// The page's address may carry runner options as query parameters, which page.js hands to
// main() as arguments: ?scene=NAME, ?set=[OBJECT/PATH:]Component.field=VALUE, ?pref=KEY=VALUE
// and ?seed=N (each as often as the option allows), for tests and for trying a level directly.
#include <emscripten.h>

#include <chrono>
#include <deque>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/runner_options.h"
#include "app/runner_script.h"
#include "platform/audio/audio.h"
#include "platform/browser/browser.h"
#include "platform/browser/main_loop.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/openal_audio.h"
#include "platform/sdl/os.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/store/file_prefs.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace {

// clang-format off
EM_JS(void, zw_command_done, (int id, int ok, const char* reply), {
    if (Module.zwCommandDone) Module.zwCommandDone(id, !!ok, UTF8ToString(reply));
});
EM_JS(double, zw_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// clang-format on

// Runs the page's script lines one after another, each through its own runner script, with
// what it prints to standard output taken as its reply.
class Commands {
public:
    int add(std::string line) {
        queue_.push_back({++lastId_, std::move(line)});
        return lastId_;
    }

    void beforeFrame(zw::Engine& engine, float dt) {
        if (!script_) {
            if (queue_.empty()) return;
            current_ = queue_.front();
            queue_.pop_front();
            input_ = std::make_unique<std::istringstream>(current_.line);
            script_ = std::make_unique<zw::Script>(*input_);
            reply_.str({});
        }
        std::string error;
        std::streambuf* previous = std::cout.rdbuf(reply_.rdbuf());
        zw::Script::Step step = script_->beforeFrame(engine, dt, error);
        std::cout.rdbuf(previous);
        if (step == zw::Script::Step::Error) return finish(false, error);
        // "quit" ends a run; a page has nothing to end, so it is done at once.
        if (step == zw::Script::Step::Quit || script_->ended()) {
            std::string text = reply_.str();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            finish(!script_->outputFailed(), text);
        }
    }

private:
    struct Entry {
        int id = 0;
        std::string line;
    };
    void finish(bool ok, const std::string& reply) {
        script_.reset();
        input_.reset();
        zw_command_done(current_.id, ok ? 1 : 0, reply.c_str());
    }

    std::deque<Entry> queue_;
    Entry current_;
    std::unique_ptr<std::istringstream> input_;
    std::unique_ptr<zw::Script> script_;
    std::ostringstream reply_;
    int lastId_ = 0;
};

struct Game {
    std::unique_ptr<zw::Window> window;
    std::unique_ptr<zw::Engine> engine;
    Commands commands;
    bool backKeyDown = false;
    bool left = false;

    void frame(float dt) {
        zw::InputDevice::beginFrame(dt);
        window->pumpEvents();
        // A back press from the page lasts one frame, as a key press does.
        if (backKeyDown) {
            if (!zw::AdOverlay::takeKey(zw::Key::Escape, false)) zw::InputDevice::setKey(zw::Key::Escape, false);
            backKeyDown = false;
        } else if (zw::takeBackKeyPresses() > 0) {
            if (!zw::AdOverlay::takeKey(zw::Key::Escape, true)) zw::InputDevice::setKey(zw::Key::Escape, true);
            backKeyDown = true;
        }
        commands.beforeFrame(*engine, dt);
        engine->step(dt);
        window->present(*engine);
        if (engine->quitRequested() && !left) {
            left = true;
            zw::leavePage();
        }
    }
};

Game* g_game = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int zw_command(const char* line) { return g_game ? g_game->commands.add(line) : 0; }

EMSCRIPTEN_KEEPALIVE const char* zw_tap_point(const char* path) {
    static std::string answer;
    answer.clear();
    if (!g_game) return answer.c_str();
    zw::Engine& engine = *g_game->engine;
    zw::GameObject* o = engine.find(path);
    if (!o) return answer.c_str();
    zw::layoutScene(engine);
    zw::Vec2 px = g_game->window->viewport().toPixels(zw::tapPoint(*o));
    double ratio = zw_device_pixel_ratio();
    std::ostringstream out;
    out << px.x / ratio << ' ' << px.y / ratio;
    answer = out.str();
    return answer.c_str();
}
}

int main(int argc, char** argv) {
    std::string error;
    auto options = zw::parseOptions(argc, argv, error);
    if (!options) {
        zw::logError("The page's options are not understood (" + error + "); starting the game without them");
        options.emplace();
    }
    auto* game = new Game;  // lives as long as the page
    std::string why;
    game->window = zw::Window::open("ZW 問答", why);  // the tab's title
    if (!game->window) {
        zw::logError("The game cannot draw on this page (" + why + ")");
        return 1;
    }
    auto store = std::make_unique<zw::FilePrefs>(zw::defaultStorePath());
    store->onCommitted(zw::flushStore);
    zw::setPrefs(std::move(store));
    for (auto& [key, value] : options->prefs) zw::prefs().setFloat(key, value);
    zw::Random::seed(options->seed ? *options->seed
                                   : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (auto device = zw::OpenAlOutput::open()) zw::setAudioOutput(std::move(device));
    zw::AdOverlay::install();
    game->engine = std::make_unique<zw::Engine>();
    game->engine->overrides = options->sets;
    std::string scene = options->scene.empty() ? "ZW_StartMenu" : options->scene;
    if (!game->engine->sceneExists(scene)) {
        zw::logError("There is no scene " + scene + "; starting the start menu");
        scene = "ZW_StartMenu";
    }
    game->engine->loadScene(scene);
    zw::InputDevice::reset();
    g_game = game;
    zw::runBrowserLoop([game](float dt) { game->frame(dt); });
    return 0;
}
