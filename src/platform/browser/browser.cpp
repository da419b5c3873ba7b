#include "platform/browser/browser.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zw_leave_page, (), {
    if (Module.zwLeave) return Module.zwLeave();
    window.close();
    location.replace("about:blank");
});
// clang-format on

namespace zw {

void leavePage() { zw_leave_page(); }

}  // namespace zw
