#pragma once
// The browser build's store: the values in IndexedDB, as store.pre.js opened and read them before
// main(), behind the queued store (platform/store/queued_prefs.h), which hands every change to
// the page and hears when IndexedDB has committed it. On the first visit of a build with this
// store, the values of the store file that earlier builds kept are carried over, read without a
// database engine (platform/store/store_file_reader.h). Where the page could not open IndexedDB
// the store keeps its values in memory only and reports why (Prefs::report), once.
#include <memory>

#include "platform/store/prefs.h"

namespace zw {

std::unique_ptr<Prefs> openBrowserStore();

}  // namespace zw
