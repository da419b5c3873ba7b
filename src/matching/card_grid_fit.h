#pragma once
// Keeps a card group's grid as large as its rectangle allows for the cards shown in it: before
// each layout it picks the column count that gives the biggest cards of the set shape, so a
// board of 2 or of 8 pairs fills its half of a phone screen. Optionally sizes a marker (the
// keyboard cursor) to the cells, a margin larger, and hides it while the group shows no card.
#include "platform/core/component.h"

namespace Elkwood {

class CardGridFit : public zw::Component {
public:
    float aspect = 1.25f;      // card height / card width
    float maxCellWidth = 200;  // cards never grow wider than this
    zw::GameObject* marker = nullptr;
    float markerMargin = 18;
    static void describe(zw::TypeBuilder<CardGridFit>& b);

    void LateUpdate() override;
    bool needsFrames() const override { return false; }  // follows the board's changes
};

}  // namespace Elkwood
