#pragma once
// A store whose writes are handed to storage that commits them a moment later, in the order
// given, and says so afterwards (the browser's IndexedDB: platform/browser/store.h). Values live
// in memory as in every store; what it adds is the account of what is on its way:
//   - setFloat / deleteKey hand the write over and return true (false, at once, when there is
//     no storage: the store then keeps its values in memory only, and reports why once);
//   - isCommitted(lastWrite()) holds once the storage has answered every write handed over, so a
//     screen that shows a stored value can wait for it (store_wait.h);
//   - a write that the storage could not commit leaves its key not kept (isKept) until a later
//     write of it succeeds, and the cause is reported (once per cause);
//   - a write of the value that the storage holds already is not handed over at all.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/prefs.h"

namespace zw {

class QueuedPrefs final : public Prefs {
public:
    // Where the writes go. Each call hands over one write, numbered as Prefs numbers them; the
    // storage answers, later and in order, through settled().
    class Storage {
    public:
        virtual ~Storage() = default;
        virtual void put(WriteId id, const std::string& key, float value) = 0;
        virtual void remove(WriteId id, const std::string& key) = 0;
        // Byte values go with the floats handed over in the same frame. A storage that keeps no
        // byte values says so, and the bytes are then held in memory only.
        virtual bool putBytes(const std::string& key, const std::string& bytes) {
            (void)key, (void)bytes;
            return false;
        }
        virtual void removeBytes(const std::string& key) { (void)key; }
    };

    // A store on `storage`, holding the values that the storage had when it was opened.
    QueuedPrefs(std::unique_ptr<Storage> storage, const std::vector<std::pair<std::string, float>>& stored,
                const std::vector<std::pair<std::string, std::string>>& storedBytes = {});
    // A store in memory only, for the reason given (`detail` as the system said it, for the log).
    QueuedPrefs(StoreFault why, const std::string& detail);

    // Takes over the values of an earlier store: each key that this store does not hold yet is
    // set (and written). Returns how many were taken.
    int carryOver(const std::vector<std::pair<std::string, float>>& earlier);

    // The storage's answer for every write up to `through`: committed, or failed for `why`.
    void settled(WriteId through, bool ok, StoreFault why = StoreFault::Failed, const std::string& detail = {});

private:
    bool persistSet(const std::string& key, float value) override;
    void persistDelete(const std::string& key) override;
    bool persistSetBytes(const std::string& key, const std::string& bytes) override;
    void persistDeleteBytes(const std::string& key) override;
    WriteId committedThrough() const override { return onTheirWay_.empty() ? lastWrite() : settled_; }

    struct Write {
        WriteId id = 0;
        bool removes = false;
        float value = 0;
    };
    std::unique_ptr<Storage> storage_;
    std::map<std::string, Write, std::less<>> onTheirWay_;  // each key's last write, until answered
    std::map<std::string, float, std::less<>> held_;        // what the storage holds, as far as known
    WriteId settled_ = 0;
};

}  // namespace zw
