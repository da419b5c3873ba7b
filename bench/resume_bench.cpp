// Saving the game in progress, as the game does at every settled moment: level 1 at its eighth
// question (seven answered, so the answer review's record is as long as it gets before the end)
// and the easy matching game after a few picks. Each is measured writing its record to a store
// in memory (the record made) and to a store file (made and committed, as on the desktop); the
// record's size is the counter "bytes".
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "matching/game_controller.h"
#include "menus/saved_game.h"
#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "platform/store/file_prefs.h"
#include "quiz/game_controller.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zw-resume-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void useStore(bool onFile, const TempDir& dir) {
    if (onFile) zw::setPrefs(std::make_unique<zw::FilePrefs>((dir.path / "prefs.sqlite").string()));
    else zw::setPrefs(nullptr);
}

void BM_SaveQuizLevel(benchmark::State& state) {
    zw::setLogToStderr(false);
    TempDir dir;
    zw::Harness h;
    useStore(state.range(0) != 0, dir);
    h.load("ZW_Game1");
    h.frames(2);
    h.tap("Canvas/StartScreen/ButtonStart");
    auto* c = h.engine().findComponent<Owlery::OWLGameController>();
    auto open = [&] { return c->askingQuestion && c->timerRunning; };
    for (int answered = 0; answered < 7; ++answered) {
        h.runUntil(open, 10);
        const auto& q = (*c->questions)[size_t(c->currentQuestion)];
        for (size_t i = 0; i < q.answers->size(); ++i)
            if ((*q.answers)[i].isCorrect) {
                c->ChooseAnswer(int(i));
                break;
            }
        c->SkipQuestion();
    }
    h.runUntil(open, 10);
    for (auto _ : state) c->SaveGame();
    state.counters["bytes"] = double(zw::prefs().getBytes(kSavedGameKey).value_or("").size());
}
BENCHMARK(BM_SaveQuizLevel)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMicrosecond);

void BM_SaveMatching(benchmark::State& state) {
    zw::setLogToStderr(false);
    TempDir dir;
    zw::Harness h;
    useStore(state.range(0) != 0, dir);
    h.load("ZW_GameImageImageE");
    h.frames(2);
    auto* c = h.engine().findComponent<Elkwood::ELKGameController>();
    // A pair found and one card picked.
    std::vector<zw::GameObject*> first = c->firstGroup->children();
    c->SelectObject(first.back());
    c->SelectObject(h.engine().find("Canvas/SecondGroup/" + first.back()->name));
    c->SelectObject(first.front());
    for (auto _ : state) c->SaveGame();
    state.counters["bytes"] = double(zw::prefs().getBytes(kSavedGameKey).value_or("").size());
}
BENCHMARK(BM_SaveMatching)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
