#include "platform/file_picker.h"

namespace zw {

#ifndef __EMSCRIPTEN__
// A window on the desktop has no picker of its own: files come dropped on it.
bool pickFile(const std::string&) { return false; }
#endif

}  // namespace zw
