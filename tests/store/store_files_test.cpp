// Store files as a player's machine may hold them, each started as the game starts: what the
// start menu says (or that it says nothing), what the level list opens from what could be read,
// that a flawless first level still opens level 2, and what the next start finds.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "platform/store/file_prefs.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"
#include "support/read_only_store.h"

namespace fs = std::filesystem;
using namespace zw;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
}

// A file written by SQLite with these statements.
void sqlFile(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    exec(db, sql);
    sqlite3_close(db);
}

// The game's own table with level 3's score (which opens levels 2 to 4) and the sound setting.
const std::string kOurs =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL);"
    "INSERT INTO prefs VALUES ('ZW_Game3HighScore', 2500), ('SoundVolume', 0);";

void patch(const fs::path& path, size_t at, char byte) {
    std::string bytes = readFile(path);
    bytes[at] = byte;
    writeFile(path, bytes);
}

// The game's file cut to nothing in the middle of a write, its journal left beside it. The write
// is one that no longer fits in SQLite's page cache, so that the journal is complete (synced, with
// the file's first page) before the file itself is written, as during any commit.
void emptiedMidWrite(const fs::path& path) {
    sqlFile(path, kOurs);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    exec(db,
         "PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET value = 3000 WHERE key = 'ZW_Game3HighScore';"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
         "INSERT INTO prefs SELECT 'filler' || i, i FROM n");
    const std::string journal = readFile(path.string() + "-journal");
    exec(db, "ROLLBACK");
    sqlite3_close(db);
    ASSERT_GT(journal.size(), 512u);
    writeFile(path, "");
    writeFile(path.string() + "-journal", journal);
}

struct StoreFileCase {
    const char* name;
    // Makes the store at `path` in the empty folder `dir`; returns the path the game is given.
    std::function<fs::path(const fs::path& dir, const fs::path& path)> make;
    const char* title;                    // the notice's title; empty: no notice
    const char* message;                  // the notice's text
    int openAtStart;                      // the level list opens buttons 2 .. openAtStart + 1 before any play
    bool kept;                            // a score won now is there at the next start
    std::vector<const char*> keptBeside;  // files beside the store afterwards, besides the store
};

const fs::path kStore = "prefs.sqlite";
const char* const kOtherFormat = "遊戲紀錄的格式不同";
const char* const kNotSaved = "遊戲紀錄無法儲存…";
const char* const kLost = "\n這次的進度在關閉遊戲後就會消失。";

fs::path ours(const fs::path&, const fs::path& path) { return sqlFile(path, kOurs), path; }

const StoreFileCase kCases[] = {
    {"TheGamesOwn", ours, "", "", 3, true, {}},
    {"HeaderWriteVersion3",
     [](auto& d, auto& p) { return ours(d, p), patch(p, 18, 3), p; },
     kOtherFormat,
     "已救回 2 筆紀錄。\n原來的檔案另存為「prefs.sqlite.old-1」。",
     3,
     true,
     {"prefs.sqlite.old-1"}},
    {"HeaderReadVersion3",
     [](auto& d, auto& p) { return ours(d, p), patch(p, 19, 3), p; },
     kOtherFormat,
     "已救回 2 筆紀錄。\n原來的檔案另存為「prefs.sqlite.old-1」。",
     3,
     true,
     {"prefs.sqlite.old-1"}},
    {"UnsupportedSchemaFormat",
     [](auto& d, auto& p) { return ours(d, p), patch(p, 47, 5), p; },
     kOtherFormat,
     "已救回 2 筆紀錄。\n原來的檔案另存為「prefs.sqlite.old-1」。",
     3,
     true,
     {"prefs.sqlite.old-1"}},
    {"PrefsWithOtherColumns",
     [](auto&, auto& p) {
         sqlFile(p,
                 "CREATE TABLE prefs (id INTEGER PRIMARY KEY, key TEXT, value TEXT, changed TEXT);"
                 "INSERT INTO prefs (key, value) VALUES ('ZW_Game3HighScore', '2500'), ('SoundVolume', '0'),"
                 "('Note', 'not a number');");
         return p;
     },
     kOtherFormat,
     "已救回 2 筆紀錄。\n原來的檔案另存為「prefs.sqlite.old-1」。",
     3,
     true,
     {"prefs.sqlite.old-1"}},
    {"AnotherProgramsFile",
     [](auto&, auto& p) { return sqlFile(p, "CREATE TABLE contacts (name TEXT, phone TEXT);"), p; },
     kOtherFormat,
     "沒有能救回的紀錄。\n原來的檔案另存為「prefs.sqlite.old-1」。",
     0,
     true,
     {"prefs.sqlite.old-1"}},
    {"AFolder",
     [](auto&, auto& p) { return fs::create_directory(p), p; },
     kNotSaved,
     "存放遊戲紀錄的位置是一個資料夾，不是檔案。",
     0,
     false,
     {}},
    {"AMissingFolder",
     [](auto& d, auto&) { return d / "gone" / kStore; },
     kNotSaved,
     "找不到存放遊戲紀錄的資料夾。",
     0,
     false,
     {}},
    {"UnderAFile",
     [](auto& d, auto&) { return writeFile(d / "file", "x"), d / "file" / kStore; },
     kNotSaved,
     "找不到存放遊戲紀錄的資料夾。",
     0,
     false,
     {"file"}},
    {"AReadOnlyFile",
     [](auto& d, auto& p) { return ours(d, p), chmod(p.c_str(), 0444), p; },
     kNotSaved,
     "遊戲紀錄的檔案或資料夾只能讀取，不能寫入。",
     3,
     false,
     {}},
    {"AReadOnlyFolder",
     [](auto& d, auto& p) { return ours(d, p), chmod(d.c_str(), 0555), p; },
     kNotSaved,
     "遊戲紀錄的檔案或資料夾只能讀取，不能寫入。",
     3,
     false,
     {}},
    {"ZeroBytes", [](auto&, auto& p) { return writeFile(p, ""), p; }, "", "", 0, true, {}},
    {"ZeroBytesWithAJournal",
     [](auto&, auto& p) { return emptiedMidWrite(p), p; },
     "遊戲紀錄已損壞",
     "已救回 2 筆紀錄。\n損壞的檔案另存為「prefs.sqlite.corrupt-1」。",
     3,
     true,
     {"prefs.sqlite.corrupt-1", "prefs.sqlite.corrupt-1-journal"}},
    // NULL is how SQLite keeps a NaN; 1e300 is beyond a float (read as infinity).
    {"ValuesTheGameNeverWrites",
     [](auto& d, auto& p) {
         ours(d, p);
         sqlFile(p,
                 "INSERT INTO prefs VALUES ('ZW_Game1HighScore', NULL), ('ZW_Game2HighScore', 9e999),"
                 "('ZW_Game42HighScore', 3.4e38), ('ZW_Game41HighScore', 1e300), ('ZW_Game40HighScore', -9e999),"
                 "('ZW_Game39HighScore', 9.999946e-41), ('ZW_Game38HighScore', -5),"
                 "('ZW_Game37HighScore', 'lots');");
         return p;
     },
     "",
     "",
     3,
     true,
     {}},
};

void PrintTo(const StoreFileCase& c, std::ostream* out) { *out << c.name; }

class StoreFiles : public ::testing::TestWithParam<StoreFileCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zw-store-files-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        setLogToStderr(false);
    }
    void TearDown() override {
        hold.reset();
        fs::permissions(dir, fs::perms::owner_all);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string label(Harness& h, const std::string& path) {
        GameObject* o = h.find(path);
        auto* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }

    // The level buttons 2 .. 43 that the level list makes playable, as the last open one's level
    // minus one (0: only level 1 is open).
    int openLevels(Harness& h) {
        EXPECT_TRUE(h.load("ZW_LevelSelect"));
        h.frame();
        int open = 0;
        for (int n = 2; n <= 43; ++n) {
            GameObject* o = h.find("Canvas/LevelList/Content/Button" + std::to_string(n));
            if (o && o->getComponent<Button>()->interactable) open = n - 1;
        }
        return open;
    }

    // Plays level 1 through with every answer right; the victory screen's best-score line.
    std::string winLevelOne(Harness& h) {
        EXPECT_TRUE(h.load("ZW_Game1"));
        h.frame();
        EXPECT_TRUE(h.tap("StartScreen/ButtonStart"));
        auto* c = h.find("GameController")->getComponent<Owlery::OWLGameController>();
        for (int asked = 0; asked < 40; ++asked) {
            h.runUntil([&] { return (c->askingQuestion && c->timerRunning) || c->isGameOver; }, 30);
            if (c->isGameOver) break;
            const auto& answers = *(*c->questions)[size_t(c->currentQuestion)].answers;
            for (size_t i = 0; i < answers.size(); ++i)
                if (answers[i].isCorrect) h.tap("Canvas/Answer" + std::to_string(i));
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        h.seconds(2);
        return label(h, "Canvas/VictoryScreen/ScoreTexts/TextHighScore");
    }

    fs::path dir;
    std::unique_ptr<testsupport::FilePermissionsHold> hold;
};

TEST_P(StoreFiles, TheGameStartsSaysWhatHappenedAndTheLadderStillOpens) {
    const StoreFileCase& k = GetParam();
    const fs::path path = k.make(dir, dir / kStore);
    hold = std::make_unique<testsupport::FilePermissionsHold>();
    std::string best;
    {
        Harness h;
        setPrefs(std::make_unique<FilePrefs>(path.string()));
        ASSERT_TRUE(h.load("ZW_StartMenu"));
        h.frame();
        if (*k.title) {
            ASSERT_TRUE(h.find("StoreNotice/Panel"));
            EXPECT_EQ(label(h, "StoreNotice/Panel/Title"), k.title);
            EXPECT_EQ(label(h, "StoreNotice/Panel/Text"),
                      std::string(k.message) + (std::string(k.title) == kNotSaved ? kLost : ""));
            ASSERT_TRUE(h.tap("StoreNotice/Panel/ButtonOk"));
            h.frame();
        }
        EXPECT_FALSE(h.find("StoreNotice/Panel"));

        EXPECT_EQ(openLevels(h), k.openAtStart);
        if (k.openAtStart == 3) {
            EXPECT_EQ(label(h, "Canvas/LevelList/Content/Button3/Score"), "最高分 2500");
        }
        const std::string line = winLevelOne(h);
        ASSERT_EQ(line.rfind("最高得分 ", 0), 0u) << line;
        best = line.substr(std::string("最高得分 ").size());
        EXPECT_EQ(best.find("（無法儲存）") == std::string::npos, k.kept) << line;
        best = best.substr(0, best.find("（"));
        EXPECT_GE(std::stof(best), 1900);
        EXPECT_GE(openLevels(h), std::max(1, k.openAtStart));  // level 2 open, in this run at least
        EXPECT_EQ(label(h, "Canvas/LevelList/Content/Button1/Score"), "最高分 " + best);
        if (k.name == std::string("ValuesTheGameNeverWrites")) {
            for (int n : {2, 38, 39, 40, 41, 42}) {
                const std::string row = "Canvas/LevelList/Content/Button" + std::to_string(n);
                EXPECT_EQ(label(h, row + "/Score"), n <= 4 ? "最高分 0" : "") << n;  // only open levels show one
            }
            // Each such value is logged once, however often it is read.
            for (const char* key : {"ZW_Game2HighScore", "ZW_Game38HighScore", "ZW_Game39HighScore", "ZW_Game40HighScore",
                                    "ZW_Game41HighScore", "ZW_Game42HighScore", "ZW_Game37HighScore"})
                EXPECT_EQ(std::count_if(h.log().entries().begin(), h.log().entries().end(),
                                        [&](const LogEntry& e) {
                                            return e.level == LogLevel::Warning &&
                                                   e.text.find(std::string("\"") + key + "\"") != std::string::npos;
                                        }),
                          1)
                    << key;
        }
        setPrefs(nullptr);
    }
    hold.reset();

    std::vector<std::string> beside;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != kStore) beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, std::vector<std::string>(k.keptBeside.begin(), k.keptBeside.end()));

    // The next start: what was kept is there, and a replaced store is not reported again.
    hold = std::make_unique<testsupport::FilePermissionsHold>();
    FilePrefs next(path.string());
    EXPECT_EQ(next.getFloat("ZW_Game1HighScore"), k.kept ? std::stof(best) : 0);
    EXPECT_EQ(next.getFloat("ZW_Game3HighScore"), k.openAtStart == 3 ? 2500 : 0);
    std::optional<StoreReport> again = next.takeReport();
    EXPECT_EQ(bool(again), !k.kept);
    if (again) {
        EXPECT_FALSE(again->replaced);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFiles, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
