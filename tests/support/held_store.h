#pragma once
// A store whose writes wait until the test answers them, as the browser's store waits for
// IndexedDB to commit: the queued store (platform/store/queued_prefs.h) on a storage that only
// records what it was handed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/queued_prefs.h"

namespace testsupport {

class HeldStore {
public:
    struct Write {
        zw::Prefs::WriteId id;
        std::string key;
        bool removes;
        float value;
    };

    // Puts a held store holding `stored` in the current context.
    explicit HeldStore(const std::vector<std::pair<std::string, float>>& stored = {}) {
        auto storage = std::make_unique<Storage>();
        storage_ = storage.get();
        auto store = std::make_unique<zw::QueuedPrefs>(std::move(storage), stored);
        store_ = store.get();
        zw::setPrefs(std::move(store));
    }

    zw::QueuedPrefs& store() { return *store_; }
    // What the store has handed over so far, in order.
    const std::vector<Write>& writes() const { return storage_->writes; }
    // The storage answers every write handed over so far.
    void commit() { store_->settled(store_->lastWrite(), true); }
    void fail(zw::StoreFault why, const std::string& detail) { store_->settled(store_->lastWrite(), false, why, detail); }

private:
    struct Storage final : zw::QueuedPrefs::Storage {
        std::vector<Write> writes;
        void put(zw::Prefs::WriteId id, const std::string& key, float value) override {
            writes.push_back({id, key, false, value});
        }
        void remove(zw::Prefs::WriteId id, const std::string& key) override { writes.push_back({id, key, true, 0}); }
    };
    Storage* storage_ = nullptr;
    zw::QueuedPrefs* store_ = nullptr;
};

}  // namespace testsupport
