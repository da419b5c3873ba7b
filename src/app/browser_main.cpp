// ZW Quiz in a browser tab: the engine context run by the main loop on the browser backend (the
// window backend on the page's canvas, platform/browser/browser_backend.h), the store on
// IndexedDB, one step() per animation frame (platform/browser/animation_frames.h), a scene whose
// files are still on their way shown as the waiting card until they are in (stream_gate.h).
//
// The page's script reaches the game through four exported calls:
//   zw_command(line)     queues a runner script line (README, "Black-box runner") for the script
//                        interpreter; when it has run, the page's Module.zwCommandDone(id, ok,
//                        reply) is called with its reply ("dump -" replies with the dump) or the
//                        script error
//   zw_tap_point(path)   where a shown object's tap lands, in CSS pixels of the page, as "x y"
//                        (empty when there is no such object), so tests can tap it with real
//                        touch events
//   zw_back_key()        the back gesture (platform/browser/browser_backend.h)
//   zw_page_hidden(h)    the page went out of sight or came back (the same header)
//   zw_labels_without_room(scale)   the labels of every scene that need more room at that text
//                        scale than they have, measured by the browser (for the browser tests)
// and the accessibility layer's calls (platform/browser/accessibility_page.h).
//
// The page's address may carry runner options as query parameters, which page.js hands to
// main() as arguments: ?scene=NAME, ?set=[OBJECT/PATH:]Component.field=VALUE, ?pref=KEY=VALUE
// and ?seed=N (each as often as the option allows), for tests and for trying a level directly,
// and ?list=ADDRESS, a question list to play as the runner's --list plays it (page.js makes an
// address relative to the page absolute).
#include <emscripten.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/runner_options.h"
#include "platform/browser/accessibility_page.h"
#include "platform/browser/animation_frames.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_backend.h"
#include "platform/browser/store.h"
#include "platform/browser/stream_gate.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/headless/label_room.h"
#include "platform/headless/script.h"
#include "platform/main_loop.h"
#include "platform/ui/ui_input.h"
#include "quiz/custom_list.h"

namespace {

// clang-format off
EM_JS(void, zw_command_done, (int id, int ok, const char* reply), {
    if (Module.zwCommandDone) Module.zwCommandDone(id, !!ok, UTF8ToString(reply));
});
EM_JS(double, zw_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// clang-format on

// The page's script lines, fed to the interpreter one after another between frames; each is
// answered once it has run.
class Commands {
public:
    explicit Commands(zw::ScriptInterpreter& script) : script_(script) {}

    int add(std::string line) {
        queue_.push_back({++lastId_, std::move(line)});
        zw::wake();  // a still game sleeps between frames: the line runs in the next one
        return lastId_;
    }
    bool busy() const { return running_ || !queue_.empty(); }

    void beforeFrame() {
        if (running_ && !script_.busy()) answer(*std::exchange(running_, std::nullopt));
        while (!running_ && !queue_.empty()) {
            Entry e = std::move(queue_.front());
            queue_.pop_front();
            zw::ScriptInterpreter::Reply r = script_.feed(e.line);
            e.ok = r.status != zw::ScriptInterpreter::Reply::Status::Error && !r.outputFailed;
            e.reply = std::move(r.text);
            // "quit" ends a run; a page has nothing to end, so it is done at once.
            if (script_.busy()) running_ = std::move(e);
            else answer(e);
        }
    }

private:
    struct Entry {
        int id = 0;
        std::string line;
        bool ok = true;
        std::string reply;
    };
    static void answer(const Entry& e) { zw_command_done(e.id, e.ok ? 1 : 0, e.reply.c_str()); }

    zw::ScriptInterpreter& script_;
    std::deque<Entry> queue_;
    std::optional<Entry> running_;
    int lastId_ = 0;
};

struct Game {
    zw::Engine engine;  // first: everything below lives in this context
    std::unique_ptr<zw::BrowserBackend> backend;
    std::unique_ptr<zw::MainLoop> loop;
    std::unique_ptr<zw::ScriptInterpreter> script;
    std::unique_ptr<Commands> commands;
    bool ended = false;

    void frame() {
        if (ended) return;
        commands->beforeFrame();
        ended = !script->stepFrame();  // the game quit: the backend has left the page
        if (!ended) zw::publishAccessibility(engine);
        // A line that takes frames (a tap, a wait) gets them one after another.
        if (commands->busy()) zw::keepFrames();
    }
};

Game* g_game = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int zw_command(const char* line) { return g_game ? g_game->commands->add(line) : 0; }

// The labels that need more room at the text scale than they have, one a line, measured by the
// browser's text (platform/headless/label_room.h); empty when all fit. For the browser tests.
EMSCRIPTEN_KEEPALIVE const char* zw_labels_without_room(double textScale) {
    static std::string answer;
    answer.clear();
    // (On the window's renderer: the web build has no software renderer.)
    for (const std::string& why : zw::labelsWithoutRoom(float(textScale), g_game ? g_game->backend->renderer() : nullptr))
        answer += why + "\n";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zw_tap_point(const char* path) {
    static std::string answer;  // the page reads it before the next call
    answer.clear();
    if (!g_game) return answer.c_str();
    auto at = zw::tapPointOf(g_game->engine, path);
    if (!at) return answer.c_str();
    zw::Vec2 px = g_game->backend->viewport().toPixels(*at);
    double ratio = zw_device_pixel_ratio();
    std::ostringstream out;
    out << px.x / ratio << ' ' << px.y / ratio;
    answer = out.str();
    return answer.c_str();
}
}

int main(int argc, char** argv) {
    auto* game = new Game;  // lives as long as the page
    std::string error;
    auto options = zw::parseOptions(argc, argv, error);
    if (!options) {
        zw::logError("The page's options are not understood (" + error + "); starting the game without them");
        options.emplace();
    }
    std::string why;
    game->backend = zw::BrowserBackend::open("ZW 問答", why);  // the tab's title
    if (!game->backend) {
        zw::logError("The game cannot draw on this page (" + why + ")");
        return 1;
    }
    zw::setPrefs(zw::openBrowserStore());
    for (auto& [key, value] : options->prefs) zw::prefs().setFloat(key, value);
    zw::Random::seed(options->seed ? *options->seed
                                   : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    game->loop = std::make_unique<zw::MainLoop>(game->engine, *game->backend);
    game->script = std::make_unique<zw::ScriptInterpreter>(*game->loop);
    zw::setAccessibilityLoop(*game->loop);
    game->commands = std::make_unique<Commands>(*game->script);
    game->engine.overrides = options->sets;
    game->engine.setSceneGate(zw::makeStreamGate());  // the page brings the scenes' files while the game runs
    std::string scene = options->scene.empty() ? "ZW_StartMenu" : options->scene;
    if (options->list) {
        if (Owlery::OWLCustomList::choose(*options->list, why)) scene = Owlery::OWLCustomList::kSceneName;
        else zw::logError("The question list of the page's address cannot be played (" + why + ")");
    }
    if (!game->engine.sceneExists(scene)) {
        zw::logError("There is no scene " + scene + "; starting the start menu");
        scene = "ZW_StartMenu";
    }
    game->engine.loadScene(scene);
    g_game = game;
    zw::runPerAnimationFrame([game] { game->frame(); });
    return 0;
}
