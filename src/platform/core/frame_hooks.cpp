#include "platform/core/frame_hooks.h"

#include <utility>
#include <vector>

namespace zw {
namespace {
struct Entry {
    int id;
    FrameHook hook;
};
std::vector<Entry>& hooks() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int addFrameHook(FrameHook hook) {
    int id = g_nextId++;
    hooks().push_back({id, std::move(hook)});
    return id;
}

void removeFrameHook(int id) {
    for (auto& e : hooks())
        if (e.id == id) e.hook = nullptr;
}

void runFrameHooks() {
    // Copy the ids first: a hook may add or remove hooks while it runs.
    std::vector<int> ids;
    for (auto& e : hooks()) ids.push_back(e.id);
    for (int id : ids) {
        for (auto& e : hooks()) {
            if (e.id == id && e.hook) {
                FrameHook h = e.hook;
                h();
                break;
            }
        }
    }
    std::erase_if(hooks(), [](const Entry& e) { return !e.hook; });
}

}  // namespace zw
