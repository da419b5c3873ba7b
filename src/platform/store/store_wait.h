#pragma once
// A wait for the store, for a sequence that shows what it has just written (a high score, an
// opened level): it shows it once it is kept, so that nothing the player has seen can be lost.
#include <limits>

#include "platform/core/task.h"
#include "platform/store/prefs.h"

namespace zw {

// Waits until every write made so far is committed, or until `realSeconds` of real time have
// passed. With a store that commits as it writes (a file, memory) it ends at once, in the same
// frame, without waiting for one.
inline Task WaitUntilStored(double realSeconds) {
    const Prefs::WriteId id = prefs().lastWrite();
    if (prefs().isCommitted(id)) co_return;
    const double end = clocks().realTime + realSeconds;
    auto stored = [id, end] { return prefs().isCommitted(id) || clocks().realTime >= end; };
    co_await WaitUntil(stored);
}

// How long an end screen waits for its high score to be kept before it shows anyway (marked as
// not kept, see isStored).
inline constexpr double kStoreWaitSeconds = 3.0;

// Whether `key` is kept and no write made so far is still on its way: what a label may call saved.
inline bool isStored(std::string_view key) { return prefs().isKept(key) && prefs().isCommitted(prefs().lastWrite()); }

}  // namespace zw
