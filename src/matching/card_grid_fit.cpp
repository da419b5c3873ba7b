/*
 * Tries each column count from one up to the number of shown cards, works out the widest card each
 * count leaves room for, and writes the winner into the object's GridLayoutGroup as column count
 * and cell size. The grid does the placing itself; the marker is sized from the same cell.
 */
#include "matching/card_grid_fit.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace Elkwood {

using namespace zw;

namespace {
const Registration<CardGridFit> reg{"CardGridFit"};
}

void CardGridFit::describe(TypeBuilder<CardGridFit>& b) {
    b.field("aspect", &CardGridFit::aspect)
        .field("maxCellWidth", &CardGridFit::maxCellWidth)
        .field("marker", &CardGridFit::marker)
        .field("markerMargin", &CardGridFit::markerMargin);
}

void CardGridFit::LateUpdate() {
    auto* grid = gameObject()->getComponent<GridLayoutGroup>();
    // aspect is a divisor below, so a zero or negative one leaves the grid as it was.
    if (!grid || aspect <= 0) return;
    int shown = 0;
    for (GameObject* c : gameObject()->children()) shown += c->activeSelf() && c->hasRect();
    if (shown == 0) {
        // The last board is gone: nothing is left for the cursor to mark.
        if (marker) marker->setActive(false);
        return;
    }
    const Vec2 size = gameObject()->rectSize();
    const float width = size.x - grid->paddingLeft - grid->paddingRight;
    const float height = size.y - grid->paddingTop - grid->paddingBottom;
    int bestColumns = 1;
    float bestWidth = 0;
    for (int columns = 1; columns <= shown; ++columns) {
        // Rounded up, so a part-filled last row counts as a row: 8 cards in 3 columns give (8 + 2)
        // / 3 = 3 rows.
        int rows = (shown + columns - 1) / columns;
        float byWidth = (width - float(columns - 1) * grid->spacing.x) / float(columns);
        // Dividing by aspect turns the row height into a card width, so both limits compare
        // directly. With 8 cards in 400 by 500, spacing 10 and aspect 1.25, the widths for 1 to 4
        // columns are 43, 94, 126.7 and 92.5, so 3 columns win.
        float byHeight = (height - float(rows - 1) * grid->spacing.y) / float(rows) / aspect;
        float w = std::min({byWidth, byHeight, maxCellWidth});
        if (w > bestWidth + 0.5f) {  // more columns only when the cards really grow
            bestWidth = w;
            bestColumns = columns;
        }
    }
    // When spacing and padding use up the rectangle no width beats 0; the cell then stays one unit
    // wide in a single column, not zero or negative.
    bestWidth = std::max(1.0f, bestWidth);
    grid->constraint = 1;
    grid->constraintCount = bestColumns;
    grid->cellSize = {bestWidth, bestWidth * aspect};
    if (marker && marker->hasRect())
        marker->setSizeDelta({bestWidth + 2 * markerMargin, bestWidth * aspect + 2 * markerMargin});
}

}  // namespace Elkwood
