#pragma once
// Opens a question list that the player drops on the window, or picks in the browser's file
// picker, as the runner's --list opens one: the quiz layout plays it (OWLCustomList::open). It
// sits in the menus' services and in the quiz layout's overlays, so a list can be opened from
// the menus and from a game.
#include "platform/core/component.h"

namespace Owlery {

class OWLListDrop : public zw::Component {
public:
    static void describe(zw::TypeBuilder<OWLListDrop>&) {}
    void Update() override;
    bool needsFrames() const override { return false; }  // acts on input only, which wakes the loop
};

}  // namespace Owlery
