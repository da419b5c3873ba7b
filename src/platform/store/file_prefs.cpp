#include "platform/store/file_prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace zw {

namespace fs = std::filesystem;

struct detail::PrefsDb {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* upsertBytes = nullptr;
    sqlite3_stmt* removeBytes = nullptr;

    ~PrefsDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(upsertBytes);
        sqlite3_finalize(removeBytes);
        sqlite3_close(handle);
    }
    std::string message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

namespace {

enum class Outcome { Ok, Corrupt, OtherFormat, Failed };

bool isCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

using detail::Values;

struct Opened {
    Outcome outcome = Outcome::Failed;
    StoreFault fault = StoreFault::Failed;  // when Failed: why, for the player
    std::string error;
    Values values;
};

using detail::PrefsDb;

// Why a file cannot be opened or written, in the player's terms: what the file system says about
// the place first (a folder in the file's place, no folder for it), then SQLite's result and the
// system's error behind it.
StoreFault faultOf(int rc, int systemErrno, const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return StoreFault::IsFolder;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) return StoreFault::NoFolder;
    switch (systemErrno) {
    case EACCES: case EPERM: case EROFS: return StoreFault::ReadOnly;
    case ENOSPC: case EDQUOT: return StoreFault::Full;
    case ENOENT: case ENOTDIR: return StoreFault::NoFolder;
    case EISDIR: return StoreFault::IsFolder;
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_AUTH: return StoreFault::ReadOnly;
    case SQLITE_FULL: return StoreFault::Full;
    case SQLITE_BUSY: case SQLITE_LOCKED: return StoreFault::Busy;
    default: return StoreFault::Failed;
    }
}

Opened fail(const PrefsDb& db, int rc, const std::string& path) {
    if (isCorruption(rc)) return {Outcome::Corrupt, StoreFault::Damaged, db.message(), {}};
    return {Outcome::Failed, faultOf(rc, db.handle ? sqlite3_system_errno(db.handle) : 0, path), db.message(), {}};
}

// The first text column of a one-row query, or nothing when it gives no row.
std::optional<std::string> queryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> out;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = text ? text : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return out;
}

// Whether `table`, if the file has it, is a table with the columns (key PRIMARY KEY, value).
// Empty when it is, or when there is no such table; else what differs.
std::string tableDifference(sqlite3* db, const std::string& table, bool& present, int& rc) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::string> type;
    rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE lower(name) = ?1", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            type = text ? text : "";
        }
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(s);
    present = type.has_value();
    if (rc != SQLITE_OK || !type) return {};
    if (*type != "table") return table + " is a " + *type + ", not a table";
    rc = sqlite3_prepare_v2(db, ("SELECT name, pk FROM pragma_table_info('" + table + "')").c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK) return {};
    std::vector<std::pair<std::string, int>> columns;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        columns.emplace_back(name ? name : "", sqlite3_column_int(s, 1));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    const std::vector<std::pair<std::string, int>> ours = {{"key", 1}, {"value", 0}};
    if (columns == ours) return {};
    std::string names;
    for (auto& [name, pk] : columns) names += (names.empty() ? "" : ", ") + name;
    return "its table " + table + " has the columns (" + names + ")";
}

// Whether the file holds our tables as this game writes them: empty (a new store), or a table
// prefs (key TEXT PRIMARY KEY, value) beside anything else, with or without a table byte_values
// of the same columns (a store of an earlier build has none). Empty when it does; else what differs.
std::string layoutDifference(sqlite3* db, int& rc) {
    bool hasPrefs = false, hasBytes = false;
    std::string difference = tableDifference(db, "prefs", hasPrefs, rc);
    if (rc != SQLITE_OK || !difference.empty()) return difference;
    if (!hasPrefs) {
        std::optional<std::string> other = queryText(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", rc);
        return rc == SQLITE_OK && other ? "it holds the table " + *other + " and no table prefs" : "";
    }
    return tableDifference(db, "byte_values", hasBytes, rc);
}

// A stored value as a float: a number, NULL (a NaN, as the store writes it), or a text that is a
// number and nothing else (a table of another layout may keep its values as text).
std::optional<float> valueOf(sqlite3_stmt* rows, int column) {
    switch (sqlite3_column_type(rows, column)) {
    case SQLITE_FLOAT: case SQLITE_INTEGER: return float(sqlite3_column_double(rows, column));
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
    case SQLITE_TEXT: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
        char* end = nullptr;
        const double v = text && *text ? std::strtod(text, &end) : 0.0;
        if (!end || *end != '\0') return std::nullopt;
        return float(v);
    }
    default: return std::nullopt;
    }
}

// A text or blob column as it is stored, zero bytes included.
std::string columnBytes(sqlite3_stmt* rows, int column) {
    auto bytes = static_cast<const char*>(sqlite3_column_blob(rows, column));
    return std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(rows, column)));
}

// The statements that write byte values. A store whose table byte_values could not be made at
// open (another program held the file) makes them when the table is first needed.
bool prepareBytes(PrefsDb& db) {
    if (db.upsertBytes) return true;
    if (sqlite3_exec(db.handle, "CREATE TABLE IF NOT EXISTS byte_values (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v3(db.handle,
                           "INSERT INTO byte_values (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &db.upsertBytes, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db.handle, "DELETE FROM byte_values WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &db.removeBytes, nullptr) != SQLITE_OK) {
        sqlite3_finalize(std::exchange(db.upsertBytes, nullptr));
        sqlite3_finalize(std::exchange(db.removeBytes, nullptr));
        return false;
    }
    return true;
}

// Opens the file, checks it, creates the tables if needed, reads every value and makes sure that
// a write can get through.
Opened openDb(const std::string& path, PrefsDb& db) {
    int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, FilePrefs::kBusyTimeoutMs);

    // The full check: it also finds an index that no longer matches its table, which a read
    // of every value passes and the next write then fails on.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.handle, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(db, rc, path);
    if (verdict != "ok") return {Outcome::Corrupt, StoreFault::Damaged, "integrity check: " + verdict, {}};

    std::string difference = layoutDifference(db.handle, rc);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    if (!difference.empty()) return {Outcome::OtherFormat, StoreFault::OtherFormat, difference, {}};

    rc = sqlite3_exec(db.handle, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, path);

    Opened result;
    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db.handle, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        // What is no number (a text or a blob put there by hand) reads as a NaN: no value the game writes.
        const float value = valueOf(all, 1).value_or(std::numeric_limits<float>::quiet_NaN());
        result.values.floats.emplace_back(columnBytes(all, 0), value);
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail(db, rc, path);

    // A store of an earlier build has no byte values yet: the table comes with the first write
    // that can get through (below), so that a store which only reads still gives its floats.
    bool hasBytes = false;
    tableDifference(db.handle, "byte_values", hasBytes, rc);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    if (hasBytes) {
        rc = sqlite3_prepare_v2(db.handle, "SELECT key, value FROM byte_values", -1, &all, nullptr);
        if (rc != SQLITE_OK) return fail(db, rc, path);
        while ((rc = sqlite3_step(all)) == SQLITE_ROW)
            if (sqlite3_column_type(all, 1) == SQLITE_BLOB)  // anything else was not written by the game
                result.values.bytes.emplace_back(columnBytes(all, 0), columnBytes(all, 1));
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) return fail(db, rc, path);
    }

    auto cannotWrite = [&](int code, std::string why) {
        result.fault = faultOf(code, sqlite3_system_errno(db.handle), path);
        result.error = std::move(why);
        return result;
    };
    if (sqlite3_db_readonly(db.handle, "main") == 1) return cannotWrite(SQLITE_READONLY, "the file is read-only");
    // A write that touches the file and is rolled back: it needs what every later write needs
    // (the file open for writing, a journal beside it in the folder), so that a store which only
    // reads is found now, at the start, rather than at the player's first high score.
    rc = sqlite3_exec(db.handle, "BEGIN IMMEDIATE; PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    const int probe = rc;
    const std::string probeError = db.message();
    if (!sqlite3_get_autocommit(db.handle)) sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    // Another program holding the file for a moment is no reason to give up on it for the run:
    // a write that meets it then fails alone, and says so.
    const bool held = (probe & 0xff) == SQLITE_BUSY || (probe & 0xff) == SQLITE_LOCKED;
    if (probe != SQLITE_OK && !held) return cannotWrite(probe, "the file cannot be written: " + probeError);

    rc = sqlite3_prepare_v3(db.handle,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db.handle, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &db.remove, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, path);
    prepareBytes(db);  // (a file held by another program makes its table later)
    result.outcome = Outcome::Ok;
    return result;
}

// The most of a file, or of a journal, that salvage reads into memory. A store is a few pages.
constexpr std::uintmax_t kSalvageMaxBytes = std::uintmax_t(64) << 20;

// The whole file, if it is there and no larger than kSalvageMaxBytes.
std::optional<std::string> readWhole(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kSalvageMaxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size))) return std::nullopt;
    return bytes;
}

uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
}

constexpr std::string_view kFileMagic{"SQLite format 3\0", 16};
// The header bytes that say which versions of the file format may read and write the file, and
// the format of its schema: this build reads write and read versions 1 (journal) and 2 (WAL) and
// schema formats 1 to 4.
constexpr size_t kWriteVersion = 18, kReadVersion = 19, kSchemaFormat = 44;

// Why the file's header says this build may not write it, or read it: empty when it may.
std::string versionDifference(const std::string& header) {
    if (header.size() < 100 || header.compare(0, kFileMagic.size(), kFileMagic) != 0) return {};
    const int write = uint8_t(header[kWriteVersion]), read = uint8_t(header[kReadVersion]);
    const uint32_t schema = be32(header, kSchemaFormat);
    if (write > 2 || read > 2)
        return "its header asks for file format version " + std::to_string(write) + "/" + std::to_string(read);
    if (schema > 4) return "its schema has format " + std::to_string(schema);
    return {};
}

std::string versionDifferenceOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string header(100, '\0');
    if (!in.read(header.data(), std::streamsize(header.size()))) return {};
    return versionDifference(header);
}

// A read-only database on an image held in memory; null if SQLite does not take it. The header
// is rewritten to a plain journal-mode file of a format this build reads, so that a file of
// another version, or one once kept in WAL mode, can still be walked: the pages are the same.
sqlite3* openImage(std::string bytes) {
    if (bytes.size() >= 100 && bytes.compare(0, kFileMagic.size(), kFileMagic) == 0) {
        bytes[kWriteVersion] = bytes[kReadVersion] = 1;
        if (be32(bytes, kSchemaFormat) > 4) bytes.replace(kSchemaFormat, 4, std::string("\0\0\0\4", 4));
    }
    if (bytes.empty()) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (image) std::memcpy(image, bytes.data(), bytes.size());
    const auto n = sqlite3_int64(bytes.size());
    // On failure SQLite frees the image itself.
    if (!image || sqlite3_deserialize(db, "main", image, n, n,
                                      SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A column name as an SQL identifier.
std::string sqlIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The columns that hold the key and the value: those named so, else the first two columns.
std::optional<std::pair<std::string, std::string>> keyAndValueColumns(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::vector<std::string> names;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            names.emplace_back(name ? name : "");
        }
    sqlite3_finalize(s);
    auto named = [&](const char* wanted) {
        for (const std::string& n : names)
            if (sqlite3_stricmp(n.c_str(), wanted) == 0) return n;
        return std::string();
    };
    std::string key = named("key"), value = named("value");
    for (const std::string& n : names) {
        if (key.empty() && n != value) key = n;
        else if (value.empty() && n != key) value = n;
    }
    if (key.empty() || value.empty()) return std::nullopt;
    return std::pair{key, value};
}

// Walks the rows of `sql` (a query of rowid and two columns, "WHERE rowid >= ?1 ORDER BY rowid")
// in rowid order, handing each to `row`; where a damaged page stops the walk, it starts again one
// rowid further on, until it lands past the page, so that only the rows on damaged pages are lost.
template <class Row>
void walkRows(sqlite3* db, const std::string& sql, Row row) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        return;
    }
    constexpr int kMaxMisses = 10000;  // rowids tried in a row past damage before giving up
    sqlite3_int64 next = 1;            // the store's rows have the rowids SQLite gives, from 1 up
    for (int misses = 0; misses < kMaxMisses && next < std::numeric_limits<sqlite3_int64>::max(); ++misses, ++next) {
        sqlite3_reset(rows);
        sqlite3_bind_int64(rows, 1, next);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            sqlite3_int64 rowid = sqlite3_column_int64(rows, 0);
            if (rowid < next) break;  // out of order: a damaged page, stepped over below
            misses = 0;
            next = rowid;
            row(rows);
        }
        if (rc == SQLITE_DONE) break;
    }
    sqlite3_finalize(rows);
}

// Every value of a damaged or foreign store that can still be read: the floats of its table
// prefs, and the byte values of its table byte_values (a byte value whose pages are damaged
// may come back cut or changed: whoever reads it checks it). Takes over `db`.
Values salvage(sqlite3* db) {
    Values out;
    if (!db) return out;
    if (auto columns = keyAndValueColumns(db)) {
        std::set<std::string> seen;
        walkRows(db,
                 "SELECT rowid, " + sqlIdentifier(columns->first) + ", " + sqlIdentifier(columns->second) +
                     " FROM prefs WHERE rowid >= ?1 ORDER BY rowid",
                 [&](sqlite3_stmt* rows) {
                     if (sqlite3_column_type(rows, 1) != SQLITE_TEXT) return;
                     std::optional<float> value = valueOf(rows, 2);
                     if (!value) return;
                     std::string key = columnBytes(rows, 1);
                     if (seen.insert(key).second) out.floats.emplace_back(std::move(key), *value);
                 });
    }
    std::set<std::string> seen;
    walkRows(db, "SELECT rowid, key, value FROM byte_values WHERE rowid >= ?1 ORDER BY rowid", [&](sqlite3_stmt* rows) {
        if (sqlite3_column_type(rows, 1) != SQLITE_TEXT || sqlite3_column_type(rows, 2) != SQLITE_BLOB) return;
        std::string key = columnBytes(rows, 1);
        if (seen.insert(key).second) out.bytes.emplace_back(std::move(key), columnBytes(rows, 2));
    });
    sqlite3_close(db);
    return out;
}

// Salvage from a file: walked in a copy in memory, which also reads a file of another version
// and leaves the file as it is; a file too large to copy is walked through a read-only connection.
Values salvageFile(const std::string& path) {
    if (std::optional<std::string> bytes = readWhole(path)) return salvage(openImage(std::move(*bytes)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
    return salvage(db);
}

// The journal that SQLite writes beside the file during a transaction holds the pages as they
// were before it: a file cut to nothing while its journal was left behind can be rebuilt from
// those pages, at least in part (pages the transaction never touched are left empty).
std::string imageFromJournal(const std::string& journal) {
    // A header starts with the magic once the journal has been synced, before the file is first
    // written; until then SQLite leaves the magic and the record count zero.
    constexpr std::string_view kMagic{"\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8};
    constexpr std::string_view kUnsynced{"\0\0\0\0\0\0\0\0\0\0\0\0", 12};
    auto isHeader = [&](size_t at) {
        return at + 28 <= journal.size() && (journal.compare(at, 8, kMagic) == 0 || journal.compare(at, 12, kUnsynced) == 0);
    };
    if (!isHeader(0)) return {};
    const uint32_t pages = be32(journal, 16), sector = be32(journal, 20), pageSize = be32(journal, 24);
    auto powerOfTwo = [](uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi && (v & (v - 1)) == 0; };
    if (!powerOfTwo(pageSize, 512, 65536) || !powerOfTwo(sector, 32, 65536) || pages == 0 ||
        std::uintmax_t(pages) * pageSize > kSalvageMaxBytes)
        return {};
    std::string image(size_t(pages) * pageSize, '\0');
    std::vector<bool> have(size_t(pages) + 1, false);
    uint32_t nonce = be32(journal, 12);
    const size_t record = 4 + size_t(pageSize) + 4;  // page number, page, checksum
    for (size_t at = sector; at + record <= journal.size();) {
        const uint32_t page = be32(journal, at);
        uint32_t sum = nonce;
        for (size_t i = pageSize - 200; i > 0 && i < pageSize; i -= 200) sum += uint8_t(journal[at + 4 + i]);
        if (page == 0 || sum != be32(journal, at + 4 + pageSize)) {
            // Either the end of what was written, or the start of the journal's next segment.
            const size_t segment = (at + sector - 1) / sector * sector;
            if (!isHeader(segment)) break;
            nonce = be32(journal, segment + 12);
            at = segment + sector;
            continue;
        }
        if (page <= pages && !have[page]) {  // a page's first copy is the one before the transaction
            image.replace(size_t(page - 1) * pageSize, pageSize, journal, at + 4, pageSize);
            have[page] = true;
        }
        at += record;
    }
    return have[1] ? image : std::string();
}

// Renames the old file (and any journal beside it, which must not be replayed into the fresh
// file) to the first free FILE<suffix><n>. Returns the new name, or empty if it could not move.
std::string setAside(const std::string& path, const std::string& suffix) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + suffix + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec) || fs::exists(target + "-journal", ec) || fs::exists(target + "-wal", ec))
            continue;
        fs::rename(path, target, ec);
        if (ec) return {};
        for (const char* journal : {"-journal", "-wal", "-shm"}) {
            if (!fs::exists(path + journal, ec)) continue;
            fs::rename(path + journal, target + journal, ec);
            if (ec) return {};
        }
        return target;
    }
    return {};
}

// Whether the file is empty while a journal that is not lies beside it: SQLite would take the
// file for a new store and delete the journal, and whatever the journal held would be gone.
bool emptyWithJournal(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != 0 || ec) return false;
    const std::uintmax_t journal = fs::file_size(path + "-journal", ec);
    return !ec && journal > 0;
}

void bindKey(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

// One upsert through the prepared statement; the result code of the step.
int upsert(PrefsDb& db, const std::string& key, float value) {
    sqlite3_stmt* s = db.upsert;
    bindKey(s, key);
    if (std::isnan(value))
        sqlite3_bind_null(s, 2);
    else
        sqlite3_bind_double(s, 2, double(value));
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

// One byte value written through the prepared statement; the result code of the step.
int upsertBytes(PrefsDb& db, const std::string& key, const std::string& bytes) {
    sqlite3_stmt* s = db.upsertBytes;
    bindKey(s, key);
    sqlite3_bind_blob64(s, 2, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

// Writes every value in one transaction. False, with nothing written, if any write fails.
bool writeAll(PrefsDb& db, const Values& values) {
    if (!prepareBytes(db) || sqlite3_exec(db.handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (auto& [key, value] : values.floats) ok = ok && upsert(db, key, value) == SQLITE_DONE;
    for (auto& [key, bytes] : values.bytes) ok = ok && upsertBytes(db, key, bytes) == SQLITE_DONE;
    if (!ok) {
        sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
    if (std::string why = versionDifferenceOfFile(path_); !why.empty()) {
        replace(StoreFault::OtherFormat, why, salvageFile(path_));
        return;
    }
    if (emptyWithJournal(path_)) {
        std::optional<std::string> journal = readWhole(path_ + "-journal");
        replace(StoreFault::Damaged, "the file is empty but its journal is not",
                salvage(journal ? openImage(imageFromJournal(*journal)) : nullptr));
        return;
    }
    auto db = std::make_unique<PrefsDb>();
    Opened opened = openDb(path_, *db);
    if (opened.outcome == Outcome::Corrupt || opened.outcome == Outcome::OtherFormat) {
        db.reset();
        replace(opened.fault, opened.error, salvageFile(path_));
        return;
    }
    for (auto& [key, value] : opened.values.floats) loadValue(std::move(key), value);
    for (auto& [key, bytes] : opened.values.bytes) loadBytes(std::move(key), std::move(bytes));
    if (opened.outcome != Outcome::Ok) {
        logError("Store file " + path_ + " cannot be used (" + opened.error + "); values are kept in memory only");
        report({opened.fault});
        return;
    }
    db_ = std::move(db);
}

bool FilePrefs::replace(StoreFault fault, const std::string& why, const detail::Values& values) {
    for (auto& [key, value] : values.floats) loadValue(key, value);
    for (auto& [key, bytes] : values.bytes) loadBytes(key, bytes);
    db_.reset();
    const bool damaged = fault == StoreFault::Damaged;
    const std::string what = "Store file " + path_ + (damaged ? " is damaged (" : " is of another layout or version (") +
                             why + ")";
    std::string moved = setAside(path_, damaged ? ".corrupt-" : ".old-");
    if (moved.empty()) {
        logError(what + " and could not be moved aside; values are kept in memory only");
        report({fault});
        return false;
    }
    auto db = std::make_unique<PrefsDb>();
    Opened fresh = openDb(path_, *db);
    if (fresh.outcome != Outcome::Ok || !writeAll(*db, values)) {
        logError(what + "; moved it to " + moved + ", but a fresh store cannot be written (" +
                 (fresh.error.empty() ? db->message() : fresh.error) + "); values are kept in memory only");
        report({fresh.outcome == Outcome::Ok ? faultOf(sqlite3_extended_errcode(db->handle),
                                                       sqlite3_system_errno(db->handle), path_)
                                             : fresh.fault});
        return false;
    }
    logError(what + "; moved it to " + moved + " and started a fresh store with the " + std::to_string(values.size()) +
             " values that could still be read");
    db_ = std::move(db);
    replacedAtOpen_ = true;
    report({fault, true, fs::path(moved).filename().string(), int(values.size())});
    return true;
}

FilePrefs::~FilePrefs() = default;

bool FilePrefs::isPersistent() const { return db_ != nullptr; }

bool FilePrefs::persistSetBytes(const std::string& key, const std::string& bytes) {
    if (!db_) return false;
    if (!prepareBytes(*db_) || upsertBytes(*db_, key, bytes) != SQLITE_DONE) {
        logError("Store file " + path_ + ": cannot write \"" + key + "\" (" + db_->message() +
                 "); the value is kept in memory only");
        report({faultOf(sqlite3_extended_errcode(db_->handle), sqlite3_system_errno(db_->handle), path_)});
        return false;
    }
    if (onCommitted_) onCommitted_();
    return true;
}

void FilePrefs::persistDeleteBytes(const std::string& key) {
    if (!db_ || !prepareBytes(*db_)) return;
    sqlite3_stmt* s = db_->removeBytes;
    bindKey(s, key);
    const bool deleted = sqlite3_step(s) == SQLITE_DONE;
    if (!deleted) {
        logError("Store file " + path_ + ": cannot delete \"" + key + "\" (" + db_->message() + ")");
        report({faultOf(sqlite3_extended_errcode(db_->handle), sqlite3_system_errno(db_->handle), path_)});
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (deleted && onCommitted_) onCommitted_();
}

bool FilePrefs::persistSet(const std::string& key, float value) {
    if (!db_) return false;
    if (upsert(*db_, key, value) != SQLITE_DONE) {
        logError("Store file " + path_ + ": cannot write \"" + key + "\" (" + db_->message() +
                 "); the value is kept in memory only");
        report({faultOf(sqlite3_extended_errcode(db_->handle), sqlite3_system_errno(db_->handle), path_)});
        return false;
    }
    if (onCommitted_) onCommitted_();
    return true;
}

void FilePrefs::persistDelete(const std::string& key) {
    if (!db_) return;
    sqlite3_stmt* s = db_->remove;
    bindKey(s, key);
    bool deleted = sqlite3_step(s) == SQLITE_DONE;
    if (!deleted) {
        logError("Store file " + path_ + ": cannot delete \"" + key + "\" (" + db_->message() + ")");
        report({faultOf(sqlite3_extended_errcode(db_->handle), sqlite3_system_errno(db_->handle), path_)});
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (deleted && onCommitted_) onCommitted_();
}

std::string chooseStorePath(const std::optional<std::string>& optionValue,
                            const std::function<std::string()>& defaultPath) {
    if (optionValue && !optionValue->empty()) return *optionValue;
    if (const char* env = std::getenv("ZW_STORE"); env && *env) return env;
    return defaultPath();
}

}  // namespace zw
