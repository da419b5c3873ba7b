#pragma once
// The browser calls the game once per animation frame: runPerAnimationFrame hands `frame` to it
// and returns at once; main() returns after it, and the frames go on until the page goes. What
// the frame runs lives on the heap, since nothing on main()'s stack outlives main(). The time
// each frame takes to run is kept for the benchmarks (zw_frame_ms, exported to the page).
//
// While the game is still the page asks for no animation frames: a frame that calls
// sleepAfterFrame puts off asking for the next one by that long, and anything that can change
// what the game shows ends that sleep at once: input on the page (touch, pointer, mouse, wheel,
// keys), the page resized, shown or given back its drawing context, or wake() (a command from
// the page's script, the back gesture). While a gamepad is connected the page never sleeps,
// since a gamepad's buttons reach the page by polling only.
#include <functional>

namespace zw {

void runPerAnimationFrame(std::function<void()> frame);

// Runs the frame now, between animation frames: for what must reach the game at once, also while
// the page is hidden and the browser calls no animation frame; ends a sleep, so that the frames
// after it come as usual. Nothing before runPerAnimationFrame.
void runFrameNow();

// Called during a frame: the next animation frame is asked for only after `seconds` (or at a
// wake). A later call in the same frame replaces it; keepFrames() in the same frame cancels it.
void sleepAfterFrame(double seconds);
void keepFrames();
// Asks for an animation frame now if none is asked for: ends a sleep.
void wake();

}  // namespace zw
