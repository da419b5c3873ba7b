/*
 * Hands writes to a storage that answers later, and tracks two things per float key: the last
 * write still unanswered and the value the storage is known to hold. Setting or deleting a key
 * records the write and passes it on; settled() then moves it into the held values or drops it as
 * failed. Byte values bypass this account.
 */
#include "platform/store/queued_prefs.h"

#include <cstring>

#include "platform/core/log.h"

namespace zw {

namespace {
// Compares bits because == would call 0.0 and -0.0 equal and a NaN unequal to itself.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

QueuedPrefs::QueuedPrefs(std::unique_ptr<Storage> storage, const std::vector<std::pair<std::string, float>>& stored,
                         const std::vector<std::pair<std::string, std::string>>& storedBytes)
    : storage_(std::move(storage)) {
    for (const auto& [key, value] : stored) {
        // loadValue skips the persist hook, so opening a store writes nothing back.
        loadValue(key, value);
        held_[key] = value;
    }
    for (const auto& [key, bytes] : storedBytes) loadBytes(key, bytes);
}

QueuedPrefs::QueuedPrefs(StoreFault why, const std::string& detail) {
    logError("The game's records cannot be saved in this browser (" + detail + "); values are kept in memory only");
    report({why, false});
}

int QueuedPrefs::carryOver(const std::vector<std::pair<std::string, float>>& earlier) {
    int taken = 0;
    for (const auto& [key, value] : earlier) {
        if (hasKey(key)) continue;
        setFloat(key, value);
        ++taken;
    }
    return taken;
}

bool QueuedPrefs::persistSet(const std::string& key, float value) {
    if (!storage_) return false;
    auto held = held_.find(key);
    // held_ counts only while no write of the key is pending. With 1 held and 2 on its way,
    // setting 1 again must be handed over, or the storage would end with 2.
    if (onTheirWay_.find(key) == onTheirWay_.end() && held != held_.end() && sameBits(held->second, value)) return true;
    onTheirWay_[key] = {lastWrite(), false, value};
    storage_->put(lastWrite(), key, value);
    return true;
}

void QueuedPrefs::persistDelete(const std::string& key) {
    if (!storage_) return;
    onTheirWay_[key] = {lastWrite(), true, 0};
    storage_->remove(lastWrite(), key);
}

bool QueuedPrefs::persistSetBytes(const std::string& key, const std::string& bytes) {
    return storage_ && storage_->putBytes(key, bytes);
}

void QueuedPrefs::persistDeleteBytes(const std::string& key) {
    if (storage_) storage_->removeBytes(key);
}

void QueuedPrefs::settled(WriteId through, bool ok, StoreFault why, const std::string& detail) {
    if (through > settled_) settled_ = through;
    int failed = 0;
    for (auto it = onTheirWay_.begin(); it != onTheirWay_.end();) {
        // A newer write has replaced this key's entry. After writes 5 and 7 of one key, an answer
        // through 5 leaves it pending until 7 is answered.
        if (it->second.id > through) {
            ++it;
            continue;
        }
        if (ok && it->second.removes) held_.erase(it->first);
        else if (ok) held_[it->first] = it->second.value;
        else held_.erase(it->first);  // what the storage holds now is not known
        // After a failure the key is also gone from held_, so setting the same value again is a
        // real retry, not skipped as already stored.
        if (!it->second.removes) setKept(it->first, ok);
        if (!ok) ++failed;
        it = onTheirWay_.erase(it);
    }
    if (ok) return;
    logError("The game's records could not be saved in this browser (" + detail + "); " + std::to_string(failed) +
             " value(s) are kept in memory only");
    report({why, false});
}

}  // namespace zw
