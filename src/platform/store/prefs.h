#pragma once
// The persistent key-value store of 32-bit floats that game code reads and writes.
//
// Every store keeps all its values in memory; reads never touch the disk. A store on a file
// (FilePrefs, file_prefs.h) also writes each change through to the file before the call returns.
// Game code uses the context's store, zw::prefs(); until the app sets another one it is an
// in-memory store, so tests and tools never touch the player's file by accident.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw {

class Prefs {
public:
    Prefs() = default;
    virtual ~Prefs() = default;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Every key and value, sorted by key (the runner's state dump prints them).
    std::vector<std::pair<std::string, float>> entries() const;

protected:
    // Called after the in-memory value has changed; a file store writes it through here.
    virtual void persistSet(const std::string& key, float value) { (void)key, (void)value; }
    virtual void persistDelete(const std::string& key) { (void)key; }

    // Fills the in-memory values without writing them anywhere (used when a file is loaded).
    void loadValue(std::string key, float value) { values_[std::move(key)] = value; }

private:
    std::map<std::string, float, std::less<>> values_;
};

// A store that lives only as long as the process: tests, tools, and the fallback store.
class MemoryPrefs final : public Prefs {};

// The current context's store, which game code uses.
Prefs& prefs();
// Replaces the context's store; nullptr puts a fresh in-memory store in place.
void setPrefs(std::unique_ptr<Prefs> store);

}  // namespace zw
