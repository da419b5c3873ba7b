#pragma once
// A store kept in one SQLite file: the floats in the table prefs, the byte values in the table
// byte_values (made at the first open that can write, so that a store of an earlier build opens
// as it is, and an earlier build opens this one). Every value is loaded at open; every change is
// written through in its own transaction, committed before setFloat / setBytes / deleteKey return.
//
// Failures never stop the game. A file that cannot be opened or written (a folder in its place, a
// missing folder, a file or folder that may not be written, a full disk) is reported with
// zw::logError, to the caller (setFloat returns false, isKept names the key) and to the player
// (takeReport), and the values read so far stay in memory. A file whose write is found to fail at
// open (a write is tried and rolled back) is reported then, not at the first high score.
//
// A damaged file (SQLite's integrity check at open, or an empty file with a journal left beside
// it) gives every value that can still be read, byte values included, (from the journal's copy of the pages, for an
// empty file) to a fresh file that takes its place, and is kept as FILE.corrupt-<n>. A file of
// another layout or version (a header this build may not write, a table prefs with other
// columns, another program's tables) is treated alike and kept as FILE.old-<n>. Neither name is
// ever overwritten; takeReport() tells the game once. An empty file alone is a new store.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"

namespace zw {

namespace detail {
struct PrefsDb;
// The values of a store: its floats (table prefs) and its byte values (table byte_values).
struct Values {
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::string>> bytes;
    size_t size() const { return floats.size() + bytes.size(); }
};
}  // namespace detail

class FilePrefs final : public Prefs {
public:
    explicit FilePrefs(std::string path);
    ~FilePrefs() override;

    const std::string& path() const { return path_; }
    // True while changes reach the file; false after a failed open (memory only).
    bool isPersistent() const;

    // Called after every change that reached the file (the browser copies the file to
    // IndexedDB then). Not called for a change kept in memory only. A fresh file that replaced a
    // damaged one at open is such a change: the callback runs at once when it is set.
    void onCommitted(std::function<void()> callback) {
        onCommitted_ = std::move(callback);
        if (onCommitted_ && std::exchange(replacedAtOpen_, false)) onCommitted_();
    }

    // How long a write waits for another process that holds the file locked.
    static constexpr int kBusyTimeoutMs = 500;

private:
    bool persistSet(const std::string& key, float value) override;
    void persistDelete(const std::string& key) override;
    bool persistSetBytes(const std::string& key, const std::string& bytes) override;
    void persistDeleteBytes(const std::string& key) override;
    // Takes `values` into memory, sets the file aside and starts a fresh one holding them.
    // False if it could not (the values then live in memory only).
    bool replace(StoreFault fault, const std::string& why, const detail::Values& values);

    std::string path_;
    std::unique_ptr<detail::PrefsDb> db_;
    std::function<void()> onCommitted_;
    bool replacedAtOpen_ = false;
};

// The store file to use: the command-line option's value if given and not empty, else the
// environment variable ZW_STORE if set and not empty, else defaultPath() (only called then,
// since finding the default folder may create it).
std::string chooseStorePath(const std::optional<std::string>& optionValue,
                            const std::function<std::string()>& defaultPath);

}  // namespace zw
