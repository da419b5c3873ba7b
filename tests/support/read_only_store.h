#pragma once
// A store file that cannot be written, for tests of what the player is told then.
//
// Root writes through file permissions by its capabilities; while a FilePermissionsHold (or a
// ReadOnlyStore) lives, the process does without them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so
// that a read-only file or folder stays read-only for root as for anyone.
#include <linux/capability.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// While one lives, file permissions hold for this process even when it runs as root.
class FilePermissionsHold {
public:
    FilePermissionsHold() {
        if (geteuid() == 0) setFileOverride(false);
    }
    ~FilePermissionsHold() {
        if (geteuid() == 0) setFileOverride(true);
    }
    FilePermissionsHold(const FilePermissionsHold&) = delete;
    FilePermissionsHold& operator=(const FilePermissionsHold&) = delete;

private:
    static void setFileOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) != 0) return;
        const unsigned bits = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
        data[0].effective = on ? data[0].effective | (bits & data[0].permitted) : data[0].effective & ~bits;
        syscall(SYS_capset, &header, data);
    }
};

class ReadOnlyStore {
public:
    // A store file in a fresh folder holding these values, made read-only.
    explicit ReadOnlyStore(const std::vector<std::pair<std::string, float>>& values) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zw-read-only-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        path_ = (dir_ / "prefs.sqlite").string();
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value REAL)", nullptr, nullptr, nullptr);
        for (auto& [key, value] : values) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2)", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 2, value);
            sqlite3_step(s);
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        chmod(path_.c_str(), 0444);
        hold_ = std::make_unique<FilePermissionsHold>();
    }
    ~ReadOnlyStore() {
        hold_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ReadOnlyStore(const ReadOnlyStore&) = delete;
    ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;

    const std::string& path() const { return path_; }

private:
    std::unique_ptr<FilePermissionsHold> hold_;
    std::filesystem::path dir_;
    std::string path_;
};

}  // namespace testsupport
