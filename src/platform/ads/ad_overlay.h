#pragma once
// The test ads on screen: where the shown interstitial's close button is, and the input rules
// while it shows. The UI gets no pointer input then; a click on the close button or the back
// key closes the ad, and that press does not reach the game afterwards either. The overlay's
// state (a press or back key that closed the ad and is still held) is context state.
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace zw::AdOverlay {

// The close button of a shown interstitial, in reference coordinates (y up).
Rect closeButton();

// Whether the UI takes no pointer input this frame (the main loop's pointer phase asks).
bool blocksPointer();

// Every key change and primary button change at a reference point passes here before it
// reaches the input device (input_events.h). True when the ads layer took it (it is then not
// passed on).
bool takeKey(Key k, bool down);
bool takePointer(Vec2 referencePoint, bool down);

}  // namespace zw::AdOverlay
