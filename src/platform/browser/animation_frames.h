#pragma once
// The browser calls the game once per animation frame: runPerAnimationFrame hands `frame` to
// it and returns at once; main() returns after it, and the frames go on until the page goes.
// What the frame runs lives on the heap, since nothing on main()'s stack outlives main(). The
// time each frame takes to run is kept for the benchmarks (zw_frame_ms, exported to the page).
#include <functional>

namespace zw {

void runPerAnimationFrame(std::function<void()> frame);

}  // namespace zw
