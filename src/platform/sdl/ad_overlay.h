#pragma once
// The test ads on screen: where the shown interstitial's close button is, and the input rules
// while it shows. The UI gets no pointer input then; a click on the close button or the back
// key closes the ad, and that press does not reach the game afterwards either.
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace zw {

namespace AdOverlay {

// The close button of a shown interstitial, in reference coordinates (y up).
Rect closeButton();

// Installs the UI's pointer blocker for the ads layer (once per process is enough).
void install();

// Called by a backend for every key change before it reaches the input device. True when the
// ads layer took it (the key is then not passed on).
bool takeKey(Key k, bool down);
// Called by a backend for every primary button change at a reference point. True when taken.
bool takePointer(Vec2 referencePoint, bool down);

}  // namespace AdOverlay

}  // namespace zw
