// Cold start to the first presented frame: the game (zwquiz, window backend, one frame of its
// start scene, then exit) against a bare SDL2 + SDL_ttf program that opens the same kind of
// window and renderer, opens the same font face and presents one frame with one line of text.
// Both are timed from process start to process exit, teardown included, one process per
// iteration. Needs a display; without one both run on SDL's offscreen driver.
//
//   bench_startup_bench [--benchmark_repetitions=N]     (ZW_BINARY=path overrides zwquiz)
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/fonts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The bare program: this same executable started with --bare-frame.
int bareFrame() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (w && !r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r || TTF_Init() != 0) return 1;
    zw::FontFace face = zw::findFontFace(false);
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 40, face.index);
    if (!font) return 1;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "知識問答 ZW Quiz", SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetRenderDrawColor(r, 30, 60, 120, 255);
    SDL_RenderClear(r);
    SDL_Rect dst{20, 100, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

fs::path self() { return fs::read_symlink("/proc/self/exe"); }

std::string zwquizPath() {
    if (const char* env = std::getenv("ZW_BINARY"); env && *env) return env;
    return (self().parent_path().parent_path() / "src/app/zwquiz").string();
}

// The game's start menu when it exists, else the runner's smoke scene.
std::vector<std::string> gameArgs() {
    zw::Engine probe;
    if (probe.sceneExists("ZW_StartMenu")) return {"--scene", "ZW_StartMenu"};
    return {"--assets", std::string(ZW_ASSET_DIR) + "/../tests/sdl/assets", "--scene", "RunnerSmoke"};
}

bool runOnce(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &io, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state)
        if (!runOnce(argv)) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            break;
        }
}

void BM_BareSdlTtfFirstFrame(benchmark::State& state) { timeProcess(state, {self().string(), "--bare-frame"}); }

void BM_ZwquizFirstFrame(benchmark::State& state) {
    std::vector<std::string> argv{zwquizPath()};
    for (auto& a : gameArgs()) argv.push_back(a);
    // A store of its own, so that the player's file is never touched.
    fs::path store = fs::temp_directory_path() / ("zw_startup_bench_" + std::to_string(::getpid()) + ".sqlite");
    argv.insert(argv.end(), {"--store", store.string(), "--frames", "1"});
    timeProcess(state, argv);
    std::error_code ec;
    fs::remove(store, ec);
}

BENCHMARK(BM_BareSdlTtfFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ZwquizFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-frame") == 0) return bareFrame();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
