#pragma once
// The persistent key-value store of 32-bit floats that game code reads and writes, and beside
// them a few byte values (the game in progress is kept as one).
//
// Every store keeps all its values in memory; reads never touch the disk. A store on a file
// (FilePrefs, file_prefs.h) also writes each change through to the file before the call returns.
// Game code uses the context's store, zw::prefs(); until the app sets another one it is an
// in-memory store, so tests and tools never touch the player's file by accident.
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw {

// What went wrong with a store, in terms the start menu turns into words for the player.
enum class StoreFault {
    Damaged,      // the file was damaged
    OtherFormat,  // the file is a store of another layout or version, or no store of ours at all
    ReadOnly,     // the file or its folder may be read but not written
    NoFolder,     // the folder that should hold the file is missing, or is a file
    IsFolder,     // a folder stands where the file should be
    Full,         // no room left: the device's storage, or the browser's share of it
    Busy,         // another program holds the store
    Unavailable,  // the browser keeps nothing for this page (private browsing, storage switched off)
    Failed,       // any other failure
};

// Something about the store that the player should hear about once, on the start menu.
struct StoreReport {
    StoreFault fault = StoreFault::Failed;
    // True: a fresh store took the old one's place and keeps every change from now on.
    // False: changes are held in memory only and are lost when the game closes.
    bool replaced = false;
    std::string keptAs;  // when replaced: the name the old file was kept under, without its folder
    int recovered = 0;   // when replaced: the values that could still be read and went into the fresh store

    bool operator==(const StoreReport&) const = default;
};

// The values the game itself can have stored under a key. A value outside them, one that is not
// a finite number, or a subnormal one (below the smallest normal float, which none of the game's
// sums and settings come near) comes from a damaged or edited store and reads as absent.
struct StoredRange {
    float lowest = -std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::max();
    bool wholeOnly = false;  // only whole numbers (switches)

    bool admits(float value) const {
        return (value == 0 || std::isnormal(value)) && value >= lowest && value <= highest &&
               (!wholeOnly || value == std::trunc(value));
    }
};

class Prefs {
public:
    Prefs() = default;
    virtual ~Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The stored value, or `defaultValue` when the key is absent or its value is not in `range`
    // (logged once per key, as a warning).
    float getFloat(std::string_view key, float defaultValue = 0.0f, const StoredRange& range = {}) const;
    // False when the value could not be kept (a file store that cannot write): it is then held
    // in memory for this run only.
    bool setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    // False while the key's last value lives only in memory because it could not be written.
    bool isKept(std::string_view key) const;

    // Every key and value, sorted by key (the runner's state dump prints them).
    std::vector<std::pair<std::string, float>> entries() const;

    // Byte values live under keys of their own, apart from the floats (entries() lists only
    // floats, and a key may name one of each). A write replaces the whole value: a store on a
    // file commits it in one transaction, so that the file holds the old bytes or the new ones,
    // never a part of either.
    std::optional<std::string> getBytes(std::string_view key) const;
    // False when the bytes could not be kept (as setFloat): they are then held in memory only.
    bool setBytes(std::string_view key, std::string bytes);
    void deleteBytes(std::string_view key);

    // The oldest report the start menu has not taken yet; each report is taken once.
    std::optional<StoreReport> takeReport();
    // Queues a report for the player. The same fault (replaced or not) is told once per store:
    // a write that keeps failing does not repeat it at every visit of the start menu.
    void report(StoreReport r);

protected:
    // Called after the in-memory value has changed; a file store writes it through here and
    // returns whether it could.
    virtual bool persistSet(const std::string& key, float value) { (void)key, (void)value; return true; }
    virtual void persistDelete(const std::string& key) { (void)key; }
    virtual bool persistSetBytes(const std::string& key, const std::string& bytes) { (void)key, (void)bytes; return true; }
    virtual void persistDeleteBytes(const std::string& key) { (void)key; }

    // Fills the in-memory values without writing them anywhere (used when a file is loaded).
    void loadValue(std::string key, float value) { values_[std::move(key)] = value; }
    void loadBytes(std::string key, std::string bytes) { bytes_[std::move(key)] = std::move(bytes); }

private:
    std::map<std::string, float, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> bytes_;
    std::set<std::string, std::less<>> unkept_;
    mutable std::set<std::string, std::less<>> refused_;  // keys whose value was read as absent, logged
    std::deque<StoreReport> reports_;
    std::vector<std::pair<StoreFault, bool>> reported_;
};

// A store that lives only as long as the process: tests, tools, and the fallback store.
class MemoryPrefs final : public Prefs {};

// The current context's store, which game code uses.
Prefs& prefs();
// Replaces the context's store; nullptr puts a fresh in-memory store in place.
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace zw
