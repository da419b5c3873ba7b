#pragma once
// Sits on a scroll view and scrolls it with the up and down keys (or the gamepad's vertical
// axis) whenever a press cannot move the selection: the selection is on a row of this view and
// nothing selectable lies further that way. Keyboard play thus reaches the locked rows of the
// level list, which cannot be selected. A held key repeats at the selection system's rate.
// A row that takes the selection is also kept `margin` clear of the view's edges, so the focus
// ring drawn around it is not cut off.
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

class KeyScroll : public zw::Component {
public:
    float step = 128;   // reference pixels per press
    float margin = 12;  // room kept between a newly selected row and the view's edges

    static void describe(zw::TypeBuilder<KeyScroll>& b);
    void Update() override;
    bool needsFrames() const override { return lastDy_ != 0; }  // repeats while a key is held

private:
    void scroll(zw::ScrollRect& view, int dy) const;
    void keepClearOfEdges(zw::ScrollRect& view, const zw::GameObject& row) const;
    zw::GameObject* lastSelected_ = nullptr;
    // At the end of the last frame, as the selection system meets them in the next: where the
    // list was, and whether the selection was in sight.
    zw::Vec2 contentAt_{};
    bool rowInSight_ = true;
    int lastDy_ = 0;
    float repeatTimer_ = 0;
};
