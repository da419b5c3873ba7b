#pragma once
// The window onto the question progress row: as wide as the whole tabs that fit in the strip
// around it (an odd number, so that the current question's tab sits in its middle with as many
// on each side), clipping the row to it, so that a tab is seen whole or not at all; the row moves
// by whole tabs (OWLGameController). A cue in the room at each end shows while tabs lie beyond
// that end.
//
// Its object is the window: a child of the strip, centred in it, with a scroll view that does not
// scroll to clip the row below it; the cues are children of the strip.
#include "platform/core/component.h"

namespace Owlery {

class OWLProgressWindow : public zw::Component {
public:
    zw::GameObject* row = nullptr;         // the tabs, laid out by a grid one cell per tab
    zw::GameObject* moreBefore = nullptr;  // shown while tabs lie before the window
    zw::GameObject* moreAfter = nullptr;   // ... and after it
    float cueRoom = 40;                    // kept free at each end of the strip for the cues

    static void describe(zw::TypeBuilder<OWLProgressWindow>& b);
    void LateUpdate() override;
    bool needsFrames() const override { return false; }  // follows the row's moves
};

}  // namespace Owlery
