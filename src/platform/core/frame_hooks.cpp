/*
 * Keeps callbacks in a list under increasing ids and calls them in the order they were added,
 * while letting a callback add or remove entries during the run.
 */
#include "platform/core/frame_hooks.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"

namespace zw {

int FrameHooks::add(FrameHook hook) {
    int id = nextId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void FrameHooks::remove(int id) {
    // Only blanks the callback, so the vector keeps its shape if run() is under way; run() erases
    // blanked entries at its end.
    for (auto& e : hooks_)
        if (e.id == id) e.hook = nullptr;
}

void FrameHooks::run() {
    // By id: a hook may add or remove hooks while it runs.
    std::vector<int> ids;
    for (auto& e : hooks_) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == hooks_.end() || !it->hook) continue;
        // Calls a copy: a hook that removes itself or makes the vector grow would otherwise
        // destroy or move the function being executed.
        FrameHook h = it->hook;
        h();
    }
    std::erase_if(hooks_, [](const Entry& e) { return !e.hook; });
}

bool FrameHooks::any() const {
    return std::any_of(hooks_.begin(), hooks_.end(), [](const Entry& e) { return bool(e.hook); });
}

void runFrameHooks() { Engine::current().frameHooks().run(); }

}  // namespace zw
