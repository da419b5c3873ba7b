/*
 * Moves values between the game's preferences and Module.zwStore through small EM_JS calls.
 * Opening copies the page's number and byte values into a QueuedPrefs, and later changes go back
 * through PageStorage. The page then reports on number writes by calling zw_store_settled with a
 * write id, which reaches the store through the current engine. Reads by index go with the count
 * taken just before them, so the page's arrays must not shrink in between.
 */
#include "platform/browser/store.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/queued_prefs.h"
#include "platform/store/store_file_reader.h"

// clang-format off
EM_JS(int, zw_store_opened, (), { return Module.zwStore && Module.zwStore.db ? 1 : 0; });
// With no recorded problem the answer is 8, the number the assertion below ties to
// StoreFault::Failed.
EM_JS(int, zw_store_problem, (), { return Module.zwStore && Module.zwStore.problem ? Module.zwStore.problem.fault : 8; });
EM_JS(int, zw_store_count, (), { return Module.zwStore ? Module.zwStore.values.length : 0; });
EM_JS(double, zw_store_value, (int i), { return Module.zwStore.values[i][1]; });
EM_JS(int, zw_store_bytes_count, (), { return Module.zwStore && Module.zwStore.bytes ? Module.zwStore.bytes.length : 0; });
EM_JS(int, zw_store_bytes_size, (int i), { return Module.zwStore.bytes[i][1].length; });
// Copies the whole array, so `out` needs room for the length zw_store_bytes_size gives for the
// same index.
EM_JS(void, zw_store_bytes_take, (int i, unsigned char* out), { HEAPU8.set(Module.zwStore.bytes[i][1], out); });
// A text of the page's store into `out` (when it has room), returning its length in bytes:
// 0 the key of value `index`, 1 why the store is in memory only, 2 the last write's error,
// 3 the key of byte value `index`.
EM_JS(int, zw_store_text, (int what, int index, char* out, int capacity), {
    const s = Module.zwStore;
    const text = what === 0 ? s.values[index][0] : what === 1 ? (s.problem ? s.problem.detail : "")
               : what === 3 ? s.bytes[index][0] : s.lastError;
    const length = lengthBytesUTF8(text);
    if (out && capacity > length) stringToUTF8(text, out, capacity);
    return length;
});
EM_JS(int, zw_store_carried_over, (), { return Module.zwStore.carriedOver ? 1 : 0; });
EM_JS(int, zw_store_earlier_size, (), { return Module.zwStore && Module.zwStore.earlier ? Module.zwStore.earlier.length : 0; });
// The page's copy is dropped once taken, and zw_store_earlier_size gives 0 from then on. Ask for
// the size first, since `out` must hold all of it.
EM_JS(void, zw_store_earlier_take, (unsigned char* out), {
    HEAPU8.set(Module.zwStore.earlier, out);
    Module.zwStore.earlier = null;
});
// The id crosses as a double, which holds whole numbers exactly up to 2^53.
EM_JS(void, zw_store_put, (double id, const char* key, float value), { Module.zwStore.put(id, UTF8ToString(key), value); });
EM_JS(void, zw_store_remove, (double id, const char* key), { Module.zwStore.remove(id, UTF8ToString(key)); });
// slice makes a copy outside the module's memory, so the page may keep the bytes after the C++
// string is gone. A subarray would only be a view of that memory.
EM_JS(void, zw_store_put_bytes, (const char* key, const unsigned char* bytes, int size), {
    Module.zwStore.putBytes(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, zw_store_remove_bytes, (const char* key), { Module.zwStore.removeBytes(UTF8ToString(key)); });
EM_JS(void, zw_store_note_carried_over, (int count), { Module.zwStore.noteCarriedOver(count); });
// clang-format on

namespace zw {

static_assert(int(StoreFault::Full) == 5 && int(StoreFault::Unavailable) == 7 && int(StoreFault::Failed) == 8,
              "store.pre.js names the faults by these numbers");

namespace {

// Asks twice: with no buffer for the length, then with one to fill. The extra byte is for the
// closing zero that stringToUTF8 writes. A 5-byte text gets a capacity of 6, which passes the
// `capacity > length` test, and the string is then cut back to 5.
std::string storeText(int what, int index = 0) {
    const int length = zw_store_text(what, index, nullptr, 0);
    std::string text(std::size_t(length) + 1, '\0');
    zw_store_text(what, index, text.data(), length + 1);
    text.resize(std::size_t(length));
    return text;
}

class PageStorage final : public QueuedPrefs::Storage {
public:
    void put(Prefs::WriteId id, const std::string& key, float value) override {
        zw_store_put(double(id), key.c_str(), value);
    }
    void remove(Prefs::WriteId id, const std::string& key) override { zw_store_remove(double(id), key.c_str()); }
    // True means that the page was handed the bytes, not that they are committed. No write id goes
    // with them, unlike the number writes.
    bool putBytes(const std::string& key, const std::string& bytes) override {
        // The length is passed along, so a value may contain zero bytes; the key ends at its first
        // one.
        zw_store_put_bytes(key.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        return true;
    }
    void removeBytes(const std::string& key) override { zw_store_remove_bytes(key.c_str()); }
};

// The values of the store file that earlier builds kept, if the page found one.
std::vector<std::pair<std::string, float>> earlierValues() {
    const int size = zw_store_earlier_size();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    zw_store_earlier_take(bytes.data());
    StoreFileContents file = readStoreFile(bytes.data(), bytes.size());
    // An error does not discard the file: the values that were read are still returned and carried
    // over.
    if (!file.error.empty())
        logError("The game's earlier records could not all be read (" + file.error + "); " +
                 std::to_string(file.values.size()) + " value(s) were read");
    if (file.skipped > 0)
        logWarning("The game's earlier records held " + std::to_string(file.skipped) + " unusable value(s)");
    // A member of a local is not moved by a plain return, so without std::move the vector would be
    // copied.
    return std::move(file.values);
}

}  // namespace

std::unique_ptr<Prefs> openBrowserStore() {
    // Without a database the fault and its text go into a store that has no PageStorage behind it,
    // and the carry-over below is not reached.
    if (!zw_store_opened()) return std::make_unique<QueuedPrefs>(StoreFault(zw_store_problem()), storeText(1));
    std::vector<std::pair<std::string, float>> stored;
    const int count = zw_store_count();
    for (int i = 0; i < count; ++i) stored.emplace_back(storeText(0, i), float(zw_store_value(i)));
    std::vector<std::pair<std::string, std::string>> storedBytes;
    const int byteValues = zw_store_bytes_count();
    for (int i = 0; i < byteValues; ++i) {
        // The string gets its full size first because the page writes straight into its buffer.
        std::string bytes(std::size_t(zw_store_bytes_size(i)), '\0');
        zw_store_bytes_take(i, reinterpret_cast<unsigned char*>(bytes.data()));
        storedBytes.emplace_back(storeText(3, i), std::move(bytes));
    }
    auto store = std::make_unique<QueuedPrefs>(std::make_unique<PageStorage>(), stored, storedBytes);
    // Once: the earlier file's values, written with the note that they were taken (one transaction,
    // so a visit that ends meanwhile takes them again next time). The earlier file stays as it was.
    if (!zw_store_carried_over()) {
        std::vector<std::pair<std::string, float>> earlier = earlierValues();
        // carryOver comes before the note because the note records its count. The note is sent
        // even when there were no earlier values.
        const int taken = store->carryOver(earlier);
        zw_store_note_carried_over(taken);
        if (!earlier.empty())
            logInfo("Carried over " + std::to_string(taken) + " of the " + std::to_string(earlier.size()) +
                    " value(s) of the earlier records");
    }
    return store;
}

}  // namespace zw

extern "C" {
// The page's answer for the writes up to `through` (store.pre.js): committed, or failed.
EMSCRIPTEN_KEEPALIVE void zw_store_settled(double through, int ok, int fault) {
    // An answer that arrives with no current engine, or while the preferences are not a
    // QueuedPrefs, is dropped.
    zw::Engine* engine = zw::Engine::currentOrNull();
    auto* store = engine ? dynamic_cast<zw::QueuedPrefs*>(&zw::prefs()) : nullptr;
    if (!store) return;
    // The error text is fetched here, on failure only, because the page passes just the fault
    // number; it is the page's last error at this moment.
    if (ok) store->settled(zw::Prefs::WriteId(through), true);
    else store->settled(zw::Prefs::WriteId(through), false, zw::StoreFault(fault), zw::storeText(2));
}
}
