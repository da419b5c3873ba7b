// One store write (FilePrefs::setFloat, committed on return) against a bare SQLite upsert with a
// prepared statement on the same kind of file, both with SQLite's default journal and sync; and
// the open of a store as the game starts (every level's score and the settings).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/file_prefs.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable string. The
        // result points into that buffer, and the assignment to path copies it before pattern goes
        // away.
        std::string pattern = (fs::temp_directory_path() / "zw-store-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failed removal through ec instead of throwing
        // out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_StoreWrite(benchmark::State& state) {
    // Declared before the store, so destroyed after it: the folder is removed only once prefs is
    // gone.
    TempDir dir;
    zw::FilePrefs prefs((dir.path / "prefs.sqlite").string());
    float value = 0;
    // The value changes with each write, so the same key is given new data rather than a repeat of
    // what it holds.
    for (auto _ : state) prefs.setFloat("ZW_Game7HighScore", value += 1.0f);
    if (!prefs.isPersistent()) state.SkipWithError("store not persistent");
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
    TempDir dir;
    const std::string path = (dir.path / "prefs.sqlite").string();
    {
        // This store fills the file with 43 scores and 4 settings, 47 keys in all, and its block
        // ends before timing so that the loop reopens an existing file.
        zw::FilePrefs prefs(path);
        for (int level = 1; level <= 43; ++level) prefs.setFloat("ZW_Game" + std::to_string(level) + "HighScore", 1900);
        for (const char* key : {"SoundVolume", "SettingLargeText", "SettingReducedMotion", "SettingMoreTime"})
            prefs.setFloat(key, 1);
    }
    // An iteration covers the open, one read and the destruction of the store at the closing
    // brace.
    for (auto _ : state) {
        zw::FilePrefs prefs(path);
        if (!prefs.isPersistent()) state.SkipWithError("store not persistent");
        benchmark::DoNotOptimize(prefs.getFloat("SoundVolume"));
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "bare.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    double value = 0;
    // No transaction is opened around the loop, so SQLite commits each step by itself, the
    // counterpart of a setFloat that is committed on return. The first step inserts the row and
    // the later ones take the conflict branch and update it.
    for (auto _ : state) {
        // SQLITE_STATIC tells SQLite not to copy the key, which is allowed because a string
        // literal outlives the statement.
        sqlite3_bind_text(upsert, 1, "ZW_Game7HighScore", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, value += 1.0);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
        // A stepped statement must be reset before it can be bound again in the next iteration.
        sqlite3_reset(upsert);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
