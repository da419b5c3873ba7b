#pragma once
// Services that must be polled once per frame on the main loop (the web fetch, the ads layer)
// register a hook here; the engine runs every hook at the start of each frame.
#include <functional>

namespace zw {

using FrameHook = std::function<void()>;

// Returns an id for removeFrameHook. Hooks added while hooks run start on the next frame.
int addFrameHook(FrameHook hook);
void removeFrameHook(int id);
void runFrameHooks();

}  // namespace zw
