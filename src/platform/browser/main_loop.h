#pragma once
// The browser drives the game one frame at a time: once per animation frame it calls `frame`
// with the seconds since the last one (a hitch longer than 0.1 s is passed on as 0.1 s). main()
// returns after this call; the frames go on until the page goes. The loop's state lives on the
// heap, since nothing on main()'s stack outlives main(). The time each frame takes to run is
// kept for the benchmarks (zw_frame_ms, exported to the page).
#include <functional>

namespace zw {

void runBrowserLoop(std::function<void(float dt)> frame);

}  // namespace zw
