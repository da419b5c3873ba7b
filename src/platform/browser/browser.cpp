#include "platform/browser/browser.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zw_store_flush, (), {
    if (Module.zwStoreUnavailable) return;  // the folder is in memory only (store.pre.js)
    const s = Module.zwStore || (Module.zwStore = { busy: false, again: false });
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, (error) => {
        s.busy = false;
        if (error) console.error("The game could not be saved to IndexedDB:", error);
        if (s.again) { s.again = false; _zw_store_flush_again(); }
    });
});

EM_JS(int, zw_store_unavailable, (), { return Module.zwStoreUnavailable ? 1 : 0; });

EM_JS(void, zw_leave_page, (), {
    if (Module.zwLeave) return Module.zwLeave();
    window.close();
    location.replace("about:blank");
});
// clang-format on

extern "C" {
// Called by the JS side when a copy was asked for while another one ran.
EMSCRIPTEN_KEEPALIVE void zw_store_flush_again() { zw_store_flush(); }
}

namespace zw {

void flushStore() { zw_store_flush(); }

bool storeKeptInMemoryOnly() { return zw_store_unavailable() != 0; }

void leavePage() { zw_leave_page(); }

}  // namespace zw
