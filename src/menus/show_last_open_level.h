#pragma once
// Sits on the level list's scroll view. On its first frame, once the screen has opened the
// levels earned, it scrolls the last open level to the middle of the view and makes it the widget that the
// first key press selects: a player coming back from a level finds the level just opened
// without scrolling down to it.
#include "platform/core/component.h"

class ShowLastOpenLevel : public zw::Component {
public:
    static void describe(zw::TypeBuilder<ShowLastOpenLevel>&) {}
    void Update() override;
    bool needsFrames() const override { return !done_; }

private:
    bool done_ = false;
};
