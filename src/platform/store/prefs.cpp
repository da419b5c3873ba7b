/*
 * Answers reads from maps in memory and passes each change on to a persist hook, which a derived
 * store overrides to write it out. Memory changes first, so a failed write still leaves the new
 * value readable for this run. Fault reports wait in a queue until taken, apart from the values.
 * The context's store is held here too, in memory only until setPrefs swaps it.
 */
#include "platform/store/prefs.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"

namespace zw {

float Prefs::getFloat(std::string_view key, float defaultValue, const StoredRange& range) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (range.admits(it->second)) return it->second;
    // The insert succeeds only the first time, so a bad value read every frame logs one line. The
    // value stays in values_, so hasKey still finds it. With wholeOnly, 0.5 is refused because
    // trunc gives 0.
    if (refused_.insert(it->first).second)
        logWarning("Stored value of \"" + it->first + "\" (" + formatFloat(it->second) +
                   ") is not one the game writes; it reads as absent");
    return defaultValue;
}

bool Prefs::setFloat(std::string_view key, float value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), value).first;
    else
        it->second = value;
    const bool kept = persistSet(it->first, value);
    if (kept) {
        if (auto u = unkept_.find(key); u != unkept_.end()) unkept_.erase(u);
    } else {
        unkept_.insert(it->first);
    }
    return kept;
}

bool Prefs::isKept(std::string_view key) const { return unkept_.find(key) == unkept_.end(); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Copied because erase destroys the node holding it->first, and the steps after it still need
    // the name.
    std::string name = it->first;
    values_.erase(it);
    if (auto u = unkept_.find(name); u != unkept_.end()) unkept_.erase(u);
    persistDelete(name);
}

std::optional<std::string> Prefs::getBytes(std::string_view key) const {
    auto it = bytes_.find(key);
    if (it == bytes_.end()) return std::nullopt;
    return it->second;
}

bool Prefs::setBytes(std::string_view key, std::string bytes) {
    auto it = bytes_.find(key);
    if (it == bytes_.end())
        it = bytes_.emplace(std::string(key), std::move(bytes)).first;
    else
        it->second = std::move(bytes);
    // unkept_ follows floats only, since a key may name one of each; a failure for bytes shows
    // only in this result.
    return persistSetBytes(it->first, it->second);
}

void Prefs::deleteBytes(std::string_view key) {
    auto it = bytes_.find(key);
    if (it == bytes_.end()) return;
    std::string name = it->first;
    bytes_.erase(it);
    persistDeleteBytes(name);
}

std::optional<StoreReport> Prefs::takeReport() {
    if (reports_.empty()) return std::nullopt;
    StoreReport r = std::move(reports_.front());
    reports_.pop_front();
    return r;
}

void Prefs::report(StoreReport r) {
    // The kind outlives takeReport, so a taken report is not queued again. ReadOnly twice gives
    // one report; Damaged with and without a replacement gives two.
    const std::pair<StoreFault, bool> kind{r.fault, r.replaced};
    if (std::find(reported_.begin(), reported_.end(), kind) != reported_.end()) return;
    reported_.push_back(kind);
    reports_.push_back(std::move(r));
}

std::vector<std::pair<std::string, float>> Prefs::entries() const {
    return {values_.begin(), values_.end()};
}

namespace {
// The store of one context.
struct StoreState {
    std::unique_ptr<Prefs> store = std::make_unique<MemoryPrefs>();
};
std::unique_ptr<Prefs>& current() { return Engine::current().state<StoreState>().store; }
}  // namespace

Prefs& prefs() { return *current(); }

void setPrefs(std::unique_ptr<Prefs> store) {
    // Never leaves the pointer null, as prefs() dereferences it unchecked. The old store is
    // destroyed here, so references to it must not be kept.
    current() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

}  // namespace zw
