#include "platform/store/file_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <limits>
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

    ~PrefsDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(handle);
    }
    std::string message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

namespace {

enum class Outcome { Ok, Corrupt, Failed };

bool isCorruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

struct Opened {
    Outcome outcome = Outcome::Failed;
    std::string error;
    std::vector<std::pair<std::string, float>> values;
};

using detail::PrefsDb;

Opened fail(const PrefsDb& db, int rc) {
    return {isCorruption(rc) ? Outcome::Corrupt : Outcome::Failed, db.message(), {}};
}

// Opens the file, checks it, creates the table if needed and reads every value.
Opened openDb(const std::string& path, PrefsDb& db) {
    int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc);
    sqlite3_busy_timeout(db.handle, FilePrefs::kBusyTimeoutMs);

    // The full check: it also finds an index that no longer matches its table, which a read
    // of every value passes and the next write then fails on.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db.handle, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(db, rc);
    if (verdict != "ok") return {Outcome::Corrupt, "integrity check: " + verdict, {}};

    rc = sqlite3_exec(db.handle, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc);

    Opened result;
    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db.handle, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc);
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        auto key = static_cast<const char*>(sqlite3_column_blob(all, 0));
        int length = sqlite3_column_bytes(all, 0);
        // SQLite keeps a NaN as NULL; read it back as NaN.
        float value = sqlite3_column_type(all, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                 : float(sqlite3_column_double(all, 1));
        result.values.emplace_back(std::string(key ? key : "", size_t(length)), value);
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail(db, rc);

    if (sqlite3_db_readonly(db.handle, "main") == 1) {
        result.error = "the file is read-only";
        return result;
    }

    rc = sqlite3_prepare_v3(db.handle,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &db.upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db.handle, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &db.remove, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc);
    result.outcome = Outcome::Ok;
    return result;
}

// Every value of a damaged file that can still be read, through a separate read-only connection.
// Rows are read in rowid order; where a damaged page stops the walk, it starts again one rowid
// further on, until it lands past the page, so that only the rows on damaged pages are lost.
std::vector<std::pair<std::string, float>> salvage(const std::string& path) {
    std::vector<std::pair<std::string, float>> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid", -1, &rows,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return out;
    }
    std::set<std::string> seen;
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
            if (sqlite3_column_type(rows, 1) != SQLITE_TEXT) continue;
            int type = sqlite3_column_type(rows, 2);
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL) continue;
            auto text = static_cast<const char*>(sqlite3_column_blob(rows, 1));
            std::string key(text ? text : "", size_t(sqlite3_column_bytes(rows, 1)));
            float value = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN() : float(sqlite3_column_double(rows, 2));
            if (seen.insert(key).second) out.emplace_back(std::move(key), value);
        }
        if (rc == SQLITE_DONE) break;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

// Renames a damaged file (and any journal beside it, which must not be replayed into the fresh
// file) to the first free FILE.corrupt-<n>. Returns the new name, or empty if it could not move.
std::string setAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec) || fs::exists(target + "-journal", ec) || fs::exists(target + "-wal", ec))
            continue;
        fs::rename(path, target, ec);
        if (ec) return {};
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            if (!fs::exists(path + suffix, ec)) continue;
            fs::rename(path + suffix, target + suffix, ec);
            if (ec) return {};
        }
        return target;
    }
    return {};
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

// Writes every value in one transaction. False, with nothing written, if any write fails.
bool writeAll(PrefsDb& db, const std::vector<std::pair<std::string, float>>& values) {
    if (sqlite3_exec(db.handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (auto& [key, value] : values)
        if (upsert(db, key, value) != SQLITE_DONE) {
            sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    return sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
    auto db = std::make_unique<PrefsDb>();
    Opened opened = openDb(path_, *db);
    if (opened.outcome == Outcome::Corrupt) {
        db.reset();
        std::vector<std::pair<std::string, float>> saved = salvage(path_);
        for (auto& [key, value] : saved) loadValue(key, value);
        replaceDamaged(opened.error, saved);
        return;
    }
    for (auto& [key, value] : opened.values) loadValue(std::move(key), value);
    if (opened.outcome != Outcome::Ok) {
        logError("Store file " + path_ + " cannot be used (" + opened.error + "); values are kept in memory only");
        return;
    }
    db_ = std::move(db);
}

bool FilePrefs::replaceDamaged(const std::string& why, const std::vector<std::pair<std::string, float>>& values) {
    db_.reset();
    std::string moved = setAside(path_);
    if (moved.empty()) {
        logError("Store file " + path_ + " is damaged (" + why + ") and could not be moved aside; values are kept in memory only");
        return false;
    }
    auto db = std::make_unique<PrefsDb>();
    Opened fresh = openDb(path_, *db);
    if (fresh.outcome != Outcome::Ok || !writeAll(*db, values)) {
        logError("Store file " + path_ + " is damaged (" + why + "); moved it to " + moved +
                 ", but a fresh store cannot be written (" + (fresh.error.empty() ? db->message() : fresh.error) +
                 "); values are kept in memory only");
        return false;
    }
    logError("Store file " + path_ + " is damaged (" + why + "); moved it to " + moved + " and started a fresh store with the " +
             std::to_string(values.size()) + " values that could still be read");
    db_ = std::move(db);
    replacedAtOpen_ = true;
    reportRecovery({fs::path(moved).filename().string(), int(values.size())});
    return true;
}

FilePrefs::~FilePrefs() = default;

bool FilePrefs::isPersistent() const { return db_ != nullptr; }

bool FilePrefs::persistSet(const std::string& key, float value) {
    if (!db_) return false;
    if (upsert(*db_, key, value) != SQLITE_DONE) {
        logError("Store file " + path_ + ": cannot write \"" + key + "\" (" + db_->message() +
                 "); the value is kept in memory only");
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
    if (!deleted) logError("Store file " + path_ + ": cannot delete \"" + key + "\" (" + db_->message() + ")");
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
