#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/headless/harness.h"
#include "platform/sdl/os.h"
#include "platform/system.h"
#include "platform/store/file_prefs.h"
#include "platform/store/prefs.h"

namespace fs = std::filesystem;
using zw::LogLevel;

namespace {

// Owns one fresh folder, which is deleted with everything in it when the object goes. Stores are
// declared in the test bodies, so they are closed before the fixture removes their folder.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zw-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable string and not a constant.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the program.
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream truncates the file and is closed at the end of the statement, so the
    // bytes are out before the next line opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads a value through a separate SQLite connection, as another process would see it.
std::optional<double> readRaw(const std::string& path, const std::string& key) {
    // An empty result means that the row is absent, but also that the file could not be opened or
    // queried. A caller expecting nullopt therefore relies on the file being readable at that
    // moment.
    sqlite3* db = nullptr;
    std::optional<double> result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) result = sqlite3_column_double(s, 0);
        }
        sqlite3_finalize(s);
    }
    // SQLite hands out a connection even when opening fails, so the close stands outside the
    // condition.
    sqlite3_close(db);
    return result;
}

// A store file written through SQLite with `n` high scores and the sound setting.
void writeStore(const std::string& path, int n) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The text primary key makes SQLite create the index sqlite_autoindex_prefs_1, which
    // damageKeyIndex looks up by name. The BEGIN at the end puts all the inserts in one
    // transaction, committed together with the sound setting.
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL); BEGIN", nullptr, nullptr, nullptr);
    // Game i gets 1000 + i, so a recovered value can be checked from its key alone. With the sound
    // setting the table holds n + 1 rows.
    for (int i = 1; i <= n; ++i) {
        std::string sql = "INSERT INTO prefs VALUES ('ZW_Game" + std::to_string(i) + "HighScore', " +
                          std::to_string(1000 + i) + ")";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "INSERT INTO prefs VALUES ('SoundVolume', 0); COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The number of the first page of a table or index, counted from 1, or 0 when the name is not
// found. Callers subtract 1 before multiplying by the page size: page 3 starts at byte 8192.
int rootPage(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    int page = 0;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) page = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

constexpr size_t kPage = 4096;  // SQLite's default page size, which these files have
// Numbers in SQLite's pages are big-endian: the bytes 0x12 0x34 give 0x1234. The casts to uint8_t
// keep a byte above 0x7f from being extended as a negative char.
unsigned be16(const std::string& b, size_t at) { return unsigned(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }

// One record of the key index garbled in place: SQLite's quick check still passes and every
// value still reads, but the next write, and the full check, meet the damage.
// Each damage returns how many values it destroyed.
int damageKeyIndex(const std::string& path) {
    std::string bytes = readFile(path);
    const size_t page = size_t(rootPage(path, "sqlite_autoindex_prefs_1") - 1) * kPage;
    EXPECT_EQ(bytes[page], 0x0a);  // a leaf of an index
    // A leaf page has an 8-byte header with its cell count at offset 3, followed by 2-byte cell
    // offsets. With 41 entries the middle one is number 20, whose offset is stored at 8 + 40 = 48.
    const size_t cell = page + be16(bytes, page + 8 + 2 * (be16(bytes, page + 3) / 2));
    // The cell's first byte is the length of the record, which fits one byte for these short keys.
    // The header length after it becomes 127, more than the whole record.
    bytes[cell + 1] = '\x7f';      // the record's header length
    writeFile(path, bytes);
    // The table's own pages are untouched, so no value is lost.
    return 0;
}

// One leaf page of the table zeroed: the values on it are gone, the others are still there.
int zeroOneTableLeaf(const std::string& path) {
    std::string bytes = readFile(path);
    const size_t root = size_t(rootPage(path, "prefs") - 1) * kPage;
    EXPECT_EQ(bytes[root], 0x05);  // an interior page of a table: the values are on its leaves
    // An interior page has a 12-byte header, so its cell offsets start there, and each cell begins
    // with the 4-byte number of a child page. The table must have outgrown a single page for this
    // to hold, hence the 400 scores in the case that uses it.
    const size_t cell = root + be16(bytes, root + 12);  // its first child
    const size_t leaf = (size_t(be16(bytes, cell)) << 16 | be16(bytes, cell + 2)) - 1;
    // The leaf's cell count is its number of rows. It has to be read before the page is zeroed.
    const int lost = int(be16(bytes, leaf * kPage + 3));
    std::fill(bytes.begin() + long(leaf * kPage), bytes.begin() + long((leaf + 1) * kPage), '\0');
    writeFile(path, bytes);
    return lost;
}

// The child pointer of one cell in the middle of the table's interior page turned to the leaf
// before it: that leaf is met twice, the second time out of order, and the leaf the pointer
// led to is lost, while the leaves after it still read.
int pointAChildAtTheLeafBeforeIt(const std::string& path) {
    std::string bytes = readFile(path);
    const size_t root = size_t(rootPage(path, "prefs") - 1) * kPage;
    EXPECT_EQ(bytes[root], 0x05);  // an interior page of a table
    const unsigned cells = be16(bytes, root + 3);
    EXPECT_GE(cells, 2u);  // a leaf before the one turned, and one after it (the right-most child)
    auto cellAt = [&](unsigned i) { return root + be16(bytes, root + 12 + 2 * i); };
    const size_t cell = cellAt(cells / 2), before = cellAt(cells / 2 - 1);
    const size_t leaf = (size_t(be16(bytes, cell)) << 16 | be16(bytes, cell + 2)) - 1;
    const int lost = int(be16(bytes, leaf * kPage + 3));
    std::copy(bytes.begin() + long(before), bytes.begin() + long(before + 4), bytes.begin() + long(cell));
    writeFile(path, bytes);
    return lost;
}

// Members are built in this order and destroyed in reverse, so the engine context exists for as
// long as the log capture does.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { zw::setLogToStderr(false); }
    zw::Engine context;
    TempDir dir;
    zw::LogCapture log;
};

}  // namespace

TEST(Prefs, MemoryStoreReadsWithDefaultAndListsSortedEntries) {
    zw::MemoryPrefs p;
    EXPECT_EQ(p.getFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(p.getFloat("SoundVolume"), 0.0f);
    EXPECT_FALSE(p.hasKey("SoundVolume"));
    p.setFloat("ZW_Game2HighScore", 2000.0f);
    p.setFloat("SoundVolume", 0.0f);
    // A second write to the same key replaces the value, so the list below has two entries and not
    // three.
    p.setFloat("ZW_Game2HighScore", 2500.0f);
    EXPECT_TRUE(p.hasKey("SoundVolume"));
    EXPECT_EQ(p.getFloat("SoundVolume", 1.0f), 0.0f);  // a stored 0 is not "absent"
    using E = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(p.entries(), (E{{"SoundVolume", 0.0f}, {"ZW_Game2HighScore", 2500.0f}}));
    p.deleteKey("SoundVolume");
    p.deleteKey("NeverThere");
    EXPECT_FALSE(p.hasKey("SoundVolume"));
    EXPECT_EQ(p.getFloat("SoundVolume", 1.0f), 1.0f);
}

TEST(Prefs, TheContextsStoreStartsInMemoryAndCanBeReplaced) {
    zw::Engine context;
    zw::prefs().setFloat("k", 3.0f);
    auto replacement = std::make_unique<zw::MemoryPrefs>();
    replacement->setFloat("k", 7.0f);
    zw::setPrefs(std::move(replacement));
    EXPECT_EQ(zw::prefs().getFloat("k"), 7.0f);
    // A null store gives an empty one in memory: neither the 3 nor the 7 comes back.
    zw::setPrefs(nullptr);
    EXPECT_FALSE(zw::prefs().hasKey("k"));
}

TEST_F(StoreTest, ValuesSurviveReopeningExactlyAndKeysAreNeverSql) {
    const std::string path = dir.file("prefs.sqlite");
    const std::vector<std::pair<std::string, float>> cases = {
        {"ZW_Game7HighScore", 1900.0f},
        {"SoundVolume", 0.1f},  // not exactly representable: must come back as the same float
        {"neg", -12.5f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::infinity()},
        {"x'); DROP TABLE prefs; --", 1.0f},
        {"quote\"and'apostrophe", 2.0f},
        {"中文鍵", 3.0f},
        {"", 4.0f},
    };
    {
        zw::FilePrefs p(path);
        ASSERT_TRUE(p.isPersistent());
        for (auto& [k, v] : cases) p.setFloat(k, v);
        p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p.setFloat("gone", 5.0f);
        p.deleteKey("gone");
    }
    // The file keeps every float as it was given, the ones the game never writes included.
    zw::FilePrefs again(path);
    std::map<std::string, float> back;
    for (auto& [k, v] : again.entries()) back[k] = v;
    for (auto& [k, v] : cases) {
        ASSERT_TRUE(back.count(k)) << k;
        EXPECT_EQ(back[k], v) << k;
    }
    ASSERT_TRUE(back.count("nan"));
    EXPECT_TRUE(std::isnan(back["nan"]));
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(back.size(), cases.size() + 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(StoreTest, AWriteIsCommittedBeforeTheCallReturns) {
    const std::string path = dir.file("prefs.sqlite");
    zw::FilePrefs p(path);
    p.setFloat("ZW_Game1HighScore", 1234.0f);
    EXPECT_EQ(readRaw(path, "ZW_Game1HighScore"), 1234.0);  // the store is still open
    p.setFloat("ZW_Game1HighScore", 99.0f);
    EXPECT_EQ(readRaw(path, "ZW_Game1HighScore"), 99.0);
    p.deleteKey("ZW_Game1HighScore");
    EXPECT_EQ(readRaw(path, "ZW_Game1HighScore"), std::nullopt);
}

TEST_F(StoreTest, CorruptFileIsSetAsideNeverOverwrittenAndAFreshStoreTakesOver) {
    const std::string path = dir.file("prefs.sqlite");
    const std::string garbage(4096, '\x5a');
    for (int n = 1; n <= 2; ++n) {
        // The second round writes garbage over the working store left by the first. The number at
        // the end tells the two apart, so a second copy that replaced the first, or took its name,
        // would show.
        writeFile(path, garbage + std::to_string(n));
        // Without this the first round's error would satisfy the checks of the second.
        log.clear();
        {
            zw::FilePrefs p(path);
            EXPECT_TRUE(log.contains(LogLevel::Error, "damaged")) << n;
            const std::string aside = path + ".corrupt-" + std::to_string(n);
            EXPECT_TRUE(log.contains(LogLevel::Error, aside)) << n;
            EXPECT_EQ(readFile(aside), garbage + std::to_string(n));
            EXPECT_TRUE(p.isPersistent());
            EXPECT_TRUE(p.entries().empty());
            p.setFloat("after", float(n));
        }
        zw::FilePrefs reopened(path);
        EXPECT_EQ(reopened.getFloat("after"), float(n));
    }
}

TEST_F(StoreTest, ADamagedFileGivesEveryValueThatStillReadsToTheFreshStore) {
    struct Case {
        const char* name;
        int highScores;
        std::function<int(const std::string&)> damage;
    };
    const Case cases[] = {
        // Kept open before, and the next high score failed to write: now every value is saved.
        {"a garbled record of the key index", 40, damageKeyIndex},
        {"a zeroed page of values", 400, zeroOneTableLeaf},
        {"a page of values reached twice, out of order", 400, pointAChildAtTheLeafBeforeIt},
        {"nothing but garbage", 0, [](const std::string& p) { return writeFile(p, std::string(8192, '\x5a')), 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.file(std::string(k.name) + ".sqlite");
        writeStore(path, k.highScores);
        const int lost = k.damage(path);
        ASSERT_LE(lost, k.highScores + 1);
        const std::string damaged = readFile(path);
        log.clear();
        int recovered = 0;
        {
            zw::FilePrefs p(path);
            EXPECT_TRUE(log.contains(LogLevel::Error, "damaged"));
            ASSERT_TRUE(p.isPersistent());
            // The fresh file is a change that reached the disk: the browser must copy it out.
            int commits = 0;
            p.onCommitted([&] { ++commits; });
            EXPECT_EQ(commits, 1);
            std::optional<zw::StoreReport> r = p.takeReport();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->fault, zw::StoreFault::Damaged);
            EXPECT_TRUE(r->replaced);
            EXPECT_EQ(r->keptAs, fs::path(path).filename().string() + ".corrupt-1");
            EXPECT_FALSE(p.takeReport());  // told once
            recovered = r->recovered;
            EXPECT_EQ(recovered, k.highScores + 1 - lost);
            EXPECT_EQ(int(p.entries().size()), recovered);
            for (auto& [key, value] : p.entries()) {
                if (key == "SoundVolume") continue;
                EXPECT_EQ(value, 1000 + std::stoi(key.substr(7))) << key;
            }
            EXPECT_TRUE(p.setFloat("ZW_Game1HighScore", 5000));
            EXPECT_TRUE(p.isKept("ZW_Game1HighScore"));
        }
        EXPECT_EQ(readFile(path + ".corrupt-1"), damaged);  // the damaged copy is kept as it was
        log.clear();
        zw::FilePrefs again(path);
        int commits = 0;
        again.onCommitted([&] { ++commits; });
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        EXPECT_FALSE(again.takeReport());
        EXPECT_EQ(again.getFloat("ZW_Game1HighScore"), 5000);
        EXPECT_GE(int(again.entries().size()), recovered);
    }
}

TEST_F(StoreTest, UnopenableFileLogsAnErrorAndKeepsValuesInMemory) {
    // A plain file stands where the path needs a folder, so the store can neither be opened nor
    // have its folder created, whatever the user's permissions.
    writeFile(dir.file("not-a-folder"), "x");
    const std::string path = dir.file("not-a-folder/prefs.sqlite");
    zw::FilePrefs p(path);
    EXPECT_FALSE(p.isPersistent());
    EXPECT_TRUE(log.contains(LogLevel::Error, path));
    p.setFloat("SoundVolume", 0.0f);
    EXPECT_TRUE(p.hasKey("SoundVolume"));
    EXPECT_EQ(p.getFloat("SoundVolume", 1.0f), 0.0f);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(StoreTest, FailedWriteLogsAnErrorAndKeepsTheValueInMemory) {
    const std::string path = dir.file("prefs.sqlite");
    zw::FilePrefs p(path);
    p.setFloat("score", 1.0f);
    // Another connection holds the file locked for writing: our write cannot get through.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(p.setFloat("score", 2.0f));
    EXPECT_FALSE(p.isKept("score"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot write \"score\""));
    EXPECT_EQ(p.getFloat("score"), 2.0f);
    // The player hears of it once, however often the write fails.
    EXPECT_FALSE(p.setFloat("other", 2.0f));
    EXPECT_EQ(p.takeReport(), (zw::StoreReport{zw::StoreFault::Busy}));
    EXPECT_FALSE(p.takeReport());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(readRaw(path, "score"), 1.0);
    EXPECT_TRUE(p.setFloat("score", 3.0f));  // the file is usable again
    EXPECT_TRUE(p.isKept("score"));
    EXPECT_EQ(readRaw(path, "score"), 3.0);
}

// The browser copies the file to IndexedDB when told: every write it hears of is on the file
// already, and a write that did not reach the file is not announced.
TEST_F(StoreTest, CommitListenerHearsOfEveryWriteOnTheFileAndOfNoOther) {
    const std::string path = dir.file("prefs.sqlite");
    zw::FilePrefs p(path);
    std::vector<std::optional<double>> seen;
    // Reading through another connection inside the callback proves that the change was already
    // committed when the listener was called.
    p.onCommitted([&] { seen.push_back(readRaw(path, "score")); });
    p.setFloat("score", 1.0f);
    p.deleteKey("score");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.setFloat("score", 2.0f);  // locked out: kept in memory only
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One entry for the write and one for the deletion. A call on registration or for the
    // locked-out write would add a third.
    EXPECT_EQ(seen, (std::vector<std::optional<double>>{1.0, std::nullopt}));

    writeFile(dir.file("not-a-folder"), "x");
    zw::FilePrefs memoryOnly(dir.file("not-a-folder/prefs.sqlite"));
    int calls = 0;
    memoryOnly.onCommitted([&] { ++calls; });
    memoryOnly.setFloat("score", 3.0f);
    EXPECT_EQ(calls, 0);
}

TEST(StorePath, OptionThenEnvironmentThenDefault) {
    int defaultCalls = 0;
    auto fallback = [&] {
        ++defaultCalls;
        return std::string("default.sqlite");
    };
    // Clears whatever the caller's environment holds, so the first two checks really reach the
    // default.
    unsetenv("ZW_STORE");
    EXPECT_EQ(zw::chooseStorePath(std::nullopt, fallback), "default.sqlite");
    EXPECT_EQ(zw::chooseStorePath(std::string(), fallback), "default.sqlite");
    setenv("ZW_STORE", "env.sqlite", 1);
    EXPECT_EQ(zw::chooseStorePath(std::nullopt, fallback), "env.sqlite");
    EXPECT_EQ(zw::chooseStorePath(std::string("option.sqlite"), fallback), "option.sqlite");
    setenv("ZW_STORE", "", 1);
    EXPECT_EQ(zw::chooseStorePath(std::nullopt, fallback), "default.sqlite");
    unsetenv("ZW_STORE");
    // The three calls come from the two checks without the variable and the one where it is empty:
    // an empty option or variable counts as not given.
    EXPECT_EQ(defaultCalls, 3);  // never asked when an option or the variable decides
}

TEST(StorePath, DefaultLivesInTheUsersDataFolder) {
    TempDir home;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::string path = zw::defaultStorePath();
    // Restored before the checks, and a variable that was unset becomes unset again rather than
    // empty.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, (home.path() / "ZW" / "ZWQuiz" / "prefs.sqlite").string());
    // The temporary folder started out empty, so asking for the path also creates the folders
    // above the file.
    EXPECT_TRUE(fs::is_directory(home.path() / "ZW" / "ZWQuiz"));
}

TEST(OpenURL, RefusesAddressesWithoutASchemeAndPassesTheRestToTheBackend) {
    zw::Harness h;
    zw::setLogToStderr(false);
    // Nothing at all, a leading dash that a command line would take for an option, a bare host
    // name, and a colon with no scheme before it.
    for (const std::string url : {"", "-new-window", "www.example.invalid", ":nothing"}) {
        h.log().clear();
        EXPECT_FALSE(zw::openURL(url)) << url;
        EXPECT_TRUE(h.log().contains(LogLevel::Error, "Cannot open the web address")) << url;
    }
    // The refused addresses must not reach the backend even though each call already returned
    // false.
    EXPECT_TRUE(h.backend().openedURLs().empty());
    EXPECT_TRUE(zw::openURL("https://example.invalid/quiz"));
    EXPECT_EQ(h.backend().openedURLs(), std::vector<std::string>{"https://example.invalid/quiz"});
}

// A file that another program holds at the start is still the store: the open waits a moment,
// then goes on, and the writes get through once the other program lets go.
TEST_F(StoreTest, AFileHeldByAnotherProgramAtTheStartIsStillUsedOnceItIsFree) {
    const std::string path = dir.file("prefs.sqlite");
    writeStore(path, 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    zw::FilePrefs p(path);
    EXPECT_TRUE(p.isPersistent());
    EXPECT_FALSE(p.takeReport());
    EXPECT_EQ(p.getFloat("ZW_Game1HighScore"), 1001);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(p.setFloat("ZW_Game1HighScore", 2000));
    EXPECT_EQ(readRaw(path, "ZW_Game1HighScore"), 2000.0);
}

namespace {

// A byte value read through a separate SQLite connection, as another process would see it.
std::optional<std::string> readRawBytes(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM byte_values WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                auto bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
                result = std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(s, 0)));
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

// Bytes of every value, and longer than a page, so that the value spans overflow pages.
std::string allByteValues(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char(i * 7 + i / 256);
    return s;
}

}  // namespace

TEST(Prefs, ByteValuesLiveApartFromTheFloats) {
    zw::MemoryPrefs p;
    EXPECT_FALSE(p.getBytes("SavedGame"));
    p.setFloat("SavedGame", 3.0f);
    EXPECT_TRUE(p.setBytes("SavedGame", std::string("a\0b", 3)));
    EXPECT_EQ(p.getBytes("SavedGame"), std::string("a\0b", 3));
    EXPECT_EQ(p.getFloat("SavedGame"), 3.0f);
    using E = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(p.entries(), (E{{"SavedGame", 3.0f}}));
    p.setBytes("SavedGame", "");
    EXPECT_EQ(p.getBytes("SavedGame"), "");  // empty bytes are a value, not "absent"
    p.deleteBytes("SavedGame");
    p.deleteBytes("NeverThere");
    EXPECT_FALSE(p.getBytes("SavedGame"));
    EXPECT_TRUE(p.hasKey("SavedGame"));
}

TEST_F(StoreTest, ByteValuesSurviveReopeningExactlyAndEachWriteIsCommittedBeforeItReturns) {
    const std::string path = dir.file("prefs.sqlite");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SavedGame", allByteValues(20000)},
        {"zeros", std::string(5, '\0')},
        {"empty", ""},
        {"x'); DROP TABLE byte_values; --", "sql"},
    };
    {
        zw::FilePrefs p(path);
        p.setFloat("ZW_Game1HighScore", 1900);
        for (auto& [k, v] : cases) {
            EXPECT_TRUE(p.setBytes(k, v));
            EXPECT_EQ(readRawBytes(path, k), v) << k;  // the store is still open
        }
        p.setBytes("gone", "x");
        p.deleteBytes("gone");
        EXPECT_EQ(readRawBytes(path, "gone"), std::nullopt);
    }
    zw::FilePrefs again(path);
    for (auto& [k, v] : cases) EXPECT_EQ(again.getBytes(k), v) << k;
    EXPECT_FALSE(again.getBytes("gone"));
    EXPECT_EQ(again.getFloat("ZW_Game1HighScore"), 1900);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// A store of a build before byte values (a table prefs alone) opens as it is and gains them; a
// store with them opens in such a build unchanged, since the table prefs is as it was.
TEST_F(StoreTest, AStoreWithoutByteValuesOpensAsItIsAndGainsThem) {
    const std::string path = dir.file("prefs.sqlite");
    writeStore(path, 3);
    {
        zw::FilePrefs p(path);
        EXPECT_FALSE(p.takeReport());
        EXPECT_EQ(p.getFloat("ZW_Game3HighScore"), 1003);
        EXPECT_TRUE(p.setBytes("SavedGame", "state"));
    }
    EXPECT_EQ(readRaw(path, "ZW_Game3HighScore"), 1003.0);
    EXPECT_EQ(readRawBytes(path, "SavedGame"), "state");
    zw::FilePrefs again(path);
    EXPECT_FALSE(again.takeReport());
    EXPECT_EQ(again.getBytes("SavedGame"), "state");
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(StoreTest, AByteValueThatCannotBeWrittenIsKeptInMemoryAndTheFileKeepsTheOldOne) {
    const std::string path = dir.file("prefs.sqlite");
    zw::FilePrefs p(path);
    ASSERT_TRUE(p.setBytes("SavedGame", "first"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(p.setBytes("SavedGame", "second"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot write \"SavedGame\""));
    EXPECT_EQ(p.getBytes("SavedGame"), "second");
    EXPECT_EQ(p.takeReport(), (zw::StoreReport{zw::StoreFault::Busy}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(readRawBytes(path, "SavedGame"), "first");
    EXPECT_TRUE(p.setBytes("SavedGame", "third"));
    EXPECT_EQ(readRawBytes(path, "SavedGame"), "third");
}

// A damaged store gives its byte values to the fresh one as it gives its floats; where the byte
// values' own pages are damaged, the floats still come.
TEST_F(StoreTest, ADamagedFileGivesTheByteValuesThatStillReadToTheFreshStore) {
    struct Case {
        const char* name;
        std::function<int(const std::string&)> damage;
        bool bytesKept;
    };
    const Case cases[] = {
        {"a zeroed page of floats", zeroOneTableLeaf, true},
        {"the byte values' page zeroed",
         [](const std::string& path) {
             std::string bytes = readFile(path);
             const size_t root = size_t(rootPage(path, "byte_values") - 1) * kPage;
             std::fill(bytes.begin() + long(root), bytes.begin() + long(root + kPage), '\0');
             writeFile(path, bytes);
             return 0;
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.file(std::string(k.name) + ".sqlite");
        writeStore(path, 400);
        {
            zw::FilePrefs p(path);
            ASSERT_TRUE(p.setBytes("SavedGame", allByteValues(9000)));
            ASSERT_TRUE(p.setBytes("Small", "s"));
        }
        const int lost = k.damage(path);
        log.clear();
        {
            zw::FilePrefs p(path);
            EXPECT_TRUE(log.contains(LogLevel::Error, "damaged"));
            std::optional<zw::StoreReport> r = p.takeReport();
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->replaced);
            EXPECT_EQ(r->recovered, 401 - lost + (k.bytesKept ? 2 : 0));
            EXPECT_EQ(int(p.entries().size()), 401 - lost);
            if (k.bytesKept) {
                EXPECT_EQ(p.getBytes("SavedGame"), allByteValues(9000));
                EXPECT_EQ(p.getBytes("Small"), "s");
            } else {
                EXPECT_FALSE(p.getBytes("Small"));
            }
            EXPECT_TRUE(p.setBytes("After", "a"));
        }
        zw::FilePrefs again(path);
        EXPECT_FALSE(again.takeReport());
        EXPECT_EQ(again.getBytes("After"), "a");
        EXPECT_EQ(again.getBytes("SavedGame").has_value(), k.bytesKept);
    }
}
