// The store file read without SQLite (what the browser's store carries over once): every value
// the file store wrote, whatever the page size, the number of rows or the length of a key; and
// damaged or foreign bytes end the read with what could be read, never with a crash or a hang.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/file_prefs.h"
#include "platform/store/store_file_reader.h"

namespace fs = std::filesystem;

namespace {

using Values = std::vector<std::pair<std::string, float>>;

class StoreFileReader : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zw-reader-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // SQL on the file, through SQLite.
    void sql(const std::string& text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // A store file of this page size holding `values`, written by the file store itself, or,
    // for many values, in one transaction with the file store's statement (a transaction per
    // value takes seconds); returns what the file store reads back.
    Values writeStore(int pageSize, const Values& values) {
        sql("PRAGMA page_size = " + std::to_string(pageSize) +
            "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)");
        if (values.size() > 100) {
            sqlite3* db = nullptr;
            sqlite3_open(path_.c_str(), &db);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &s, nullptr);
            for (auto& [key, value] : values) {
                sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
                sqlite3_bind_double(s, 2, double(value));
                EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            zw::FilePrefs store(path_);
            EXPECT_TRUE(store.isPersistent());
            for (auto& [key, value] : values) store.setFloat(key, value);
        }
        return zw::FilePrefs(path_).entries();
    }
    std::string bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static zw::StoreFileContents read(const std::string& b) {
        return zw::readStoreFile(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
    static Values sorted(Values v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    fs::path dir_;
    std::string path_;
};

// High scores of every level, the sound setting, a custom list's key with a long address (its
// row spills onto overflow pages), and values SQLite keeps as integers or as doubles.
Values gameValues(int levels) {
    Values v = {{"SoundVolume", 0},
                {"SettingLargeText", 1},
                {"ZW_GameVerticalHighScore", 0.3f},
                {"ZW_CustomList:https://example.org/" + std::string(9000, 'q') + ".xmlHighScore", 1234.5f},
                {"自己的題目HighScore", -1.5f},
                {"Big", 3.0e38f},
                {"Tiny", 1e-40f},
                {"Whole", 2147483647.0f}};
    for (int i = 1; i <= levels; ++i) v.push_back({"ZW_Game" + std::to_string(i) + "HighScore", float(1000 + i * 7)});
    return v;
}

TEST_F(StoreFileReader, ReadsEveryValueTheFileStoreWroteAtAnyPageSizeAndTreeDepth) {
    struct Case {
        int pageSize;
        int levels;  // 2000 rows make interior pages at every page size but the largest
    };
    for (const Case& k : {Case{512, 42}, Case{1024, 2000}, Case{4096, 42}, Case{4096, 2000}, Case{65536, 2000}}) {
        SCOPED_TRACE(testing::Message() << k.pageSize << " byte pages, " << k.levels << " levels");
        fs::remove(path_);
        const Values written = writeStore(k.pageSize, gameValues(k.levels));
        const zw::StoreFileContents got = read(bytes());
        EXPECT_EQ(got.error, "");
        EXPECT_EQ(got.skipped, 0);
        EXPECT_EQ(sorted(got.values), written);
    }
}

TEST_F(StoreFileReader, RowsLeftAfterDeletesAreReadAndRowsWithoutAUsableValueAreSkipped) {
    Values all = gameValues(1500);
    writeStore(1024, all);
    sql("DELETE FROM prefs WHERE rowid BETWEEN 9 AND 1408");  // 1400 of the level high scores
    const Values expected = zw::FilePrefs(path_).entries();
    // What a damaged or hand-edited file may hold: NULL (a NaN), text, a blob key, beyond a float.
    sql("INSERT INTO prefs VALUES ('Null', NULL), ('Text', 'abc'), (x'00ff', 1), ('Huge', 1e39), ('Inf', 9e999)");
    const zw::StoreFileContents got = read(bytes());
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.skipped, 5);
    EXPECT_EQ(sorted(got.values), expected);
    EXPECT_EQ(got.values.size(), 100u + 8u);
}

TEST_F(StoreFileReader, ForeignOrCutBytesEndTheReadWithAReason) {
    writeStore(1024, gameValues(2000));
    const std::string good = bytes();
    const std::size_t all = gameValues(2000).size();
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;  // empty: read to the end
        bool someValues;
    };
    const Case cases[] = {
        {"nothing", "", "", false},
        {"a text file", "ZW_Game1HighScore=2000\n" + std::string(200, ' '), "not a store file", false},
        {"the header alone", good.substr(0, 100), "the file is cut short", false},
        {"page 1 alone", good.substr(0, 1024), "a page number past the end of the file", false},
        {"the first half", good.substr(0, good.size() / 2), "a page number past the end of the file", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const zw::StoreFileContents got = read(k.bytes);
        EXPECT_EQ(got.error, k.error);
        EXPECT_EQ(!got.values.empty(), k.someValues);
        EXPECT_LT(got.values.size(), all);
    }
}

TEST_F(StoreFileReader, AFileInAnotherTextEncodingIsNotRead) {
    sql("PRAGMA encoding = 'UTF-16le'; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL); "
        "INSERT INTO prefs VALUES ('SoundVolume', 1)");
    const zw::StoreFileContents got = read(bytes());
    EXPECT_EQ(got.error, "text is not UTF-8");
    EXPECT_TRUE(got.values.empty());
}

TEST_F(StoreFileReader, APageThatLeadsBackToItselfEndsTheWalk) {
    writeStore(1024, gameValues(2000));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int root = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    std::string b = bytes();
    const std::size_t page = std::size_t(root - 1) * 1024;
    ASSERT_EQ(std::uint8_t(b[page]), 0x05);  // an interior page: its right-most child becomes itself
    for (int i = 0; i < 4; ++i) b[page + 8 + std::size_t(i)] = char(std::uint32_t(root) >> (24 - 8 * i));
    const zw::StoreFileContents got = read(b);
    EXPECT_EQ(got.error, "a page that is reached twice");
    EXPECT_FALSE(got.values.empty());  // the rows of the children before it
}

TEST_F(StoreFileReader, EveryByteOfASmallStoreFlippedIsReadWithoutHarm) {
    Values v = {{"ZW_CustomList:https://example.org/" + std::string(1500, 'q') + ".xmlHighScore", 1234.5f}};
    for (int i = 1; i <= 30; ++i) v.push_back({"ZW_Game" + std::to_string(i) + "HighScore", float(i)});
    writeStore(512, v);  // a tree of a few pages, and an overflow chain
    const std::string good = bytes();
    int stopped = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string b = good;
        b[i] = char(~b[i]);
        if (!read(b).error.empty()) ++stopped;
    }
    EXPECT_GT(stopped, 0);  // the sanitizers watch the rest
}

}  // namespace
