#pragma once
// The persistent key-value store of 32-bit floats that game code reads and writes.
//
// Every store keeps all its values in memory; reads never touch the disk. A store on a file
// (FilePrefs, file_prefs.h) also writes each change through to the file before the call returns.
// Game code uses the context's store, zw::prefs(); until the app sets another one it is an
// in-memory store, so tests and tools never touch the player's file by accident.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw {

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

    // A damaged file replaced since the last call, once; nothing otherwise.
    std::optional<StoreRecovery> takeRecovery() { return std::exchange(recovery_, std::nullopt); }

protected:
    // Called after the in-memory value has changed; a file store writes it through here and
    // returns whether it could.
    virtual bool persistSet(const std::string& key, float value) { (void)key, (void)value; return true; }
    virtual void persistDelete(const std::string& key) { (void)key; }

    // Fills the in-memory values without writing them anywhere (used when a file is loaded).
    void loadValue(std::string key, float value) { values_[std::move(key)] = value; }
    void reportRecovery(StoreRecovery r) { recovery_ = std::move(r); }

private:
    std::map<std::string, float, std::less<>> values_;
    std::set<std::string, std::less<>> unkept_;
    std::optional<StoreRecovery> recovery_;
};

// A store that lives only as long as the process: tests, tools, and the fallback store.
class MemoryPrefs final : public Prefs {};

// The current context's store, which game code uses.
Prefs& prefs();
// Replaces the context's store; nullptr puts a fresh in-memory store in place.
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace zw
