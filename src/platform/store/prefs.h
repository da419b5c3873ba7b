#pragma once
// The persistent key-value store of 32-bit floats that game code reads and writes.
//
// Every store keeps all its values in memory; reads never touch the disk. A store on a file
// (FilePrefs, file_prefs.h) also writes each change through to the file before the call returns;
// the browser's store (platform/browser/store.h) commits each change a moment later, in order.
// Game code uses the context's store, zw::prefs(); until the app sets another one it is an
// in-memory store, so tests and tools never touch the player's file by accident.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw {

// A store that keeps its values in memory only, for the rest of this run: why, for the player's
// notice and the log.
struct StoreUnwritable {
    enum class Cause {
        CannotOpen,   // the store cannot be opened for writing
        NotAllowed,   // the browser lets this page keep no data (storage switched off, a private window)
        Full,         // the device or the browser's share of it has no room left
        CannotWrite,  // it opened, but writes fail
    };
    Cause cause = Cause::CannotOpen;
    std::string detail;  // the error as the system gave it
};

// A damaged store file that was replaced by a fresh one: what the player should hear about once.
struct StoreRecovery {
    std::string keptAs;  // the name the damaged file was kept under, without its folder
    int recovered = 0;   // values that could still be read and went into the fresh store
};

class Prefs {
public:
    Prefs() = default;
    virtual ~Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    // False when the value could not be kept (a file store that cannot write): it is then held
    // in memory for this run only.
    bool setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    // False while the key's last value lives only in memory because it could not be written.
    bool isKept(std::string_view key) const;

    // Every key and value, sorted by key (the runner's state dump prints them).
    std::vector<std::pair<std::string, float>> entries() const;

    // Every setFloat and deleteKey is a write, numbered from 1 in the order made. A write is
    // committed once it has reached storage that outlives the app, or has failed (isKept then
    // says so); writes are committed in their order. A store that shows what it wrote only once it
    // is kept waits for isCommitted(lastWrite()) (store_wait.h); only the browser's store ever
    // makes it wait.
    using WriteId = std::uint64_t;
    WriteId lastWrite() const { return writes_; }
    bool isCommitted(WriteId id) const { return id <= committedThrough(); }

    // Set while nothing written here can outlive this run (the values live in memory only).
    const std::optional<StoreUnwritable>& unwritable() const { return unwritable_; }

    // A damaged file replaced since the last call, once; nothing otherwise.
    std::optional<StoreRecovery> takeRecovery() { return std::exchange(recovery_, std::nullopt); }

protected:
    // Called after the in-memory value has changed; a file store writes it through here and
    // returns whether it could.
    virtual bool persistSet(const std::string& key, float value) { (void)key, (void)value; return true; }
    virtual void persistDelete(const std::string& key) { (void)key; }

    // The last write that has been committed; a store that commits within the call has
    // committed every write.
    virtual WriteId committedThrough() const { return writes_; }
    // A write of `key` that was taken on and then failed or succeeded after the call returned.
    void setKept(std::string_view key, bool kept);

    // Fills the in-memory values without writing them anywhere (used when a file is loaded).
    void loadValue(std::string key, float value) { values_[std::move(key)] = value; }
    void reportRecovery(StoreRecovery r) { recovery_ = std::move(r); }
    void reportUnwritable(std::optional<StoreUnwritable> u) { unwritable_ = std::move(u); }

private:
    std::map<std::string, float, std::less<>> values_;
    std::set<std::string, std::less<>> unkept_;
    std::optional<StoreRecovery> recovery_;
    std::optional<StoreUnwritable> unwritable_;
    WriteId writes_ = 0;
};

// A store that lives only as long as the process: tests, tools, and the fallback store.
class MemoryPrefs final : public Prefs {};

// The current context's store, which game code uses.
Prefs& prefs();
// Replaces the context's store; nullptr puts a fresh in-memory store in place.
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace zw
