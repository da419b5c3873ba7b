/*
 * Fits the window to the grid's cells once per LateUpdate, then measures the tabs against it to
 * switch the two cues. The measuring depends on the size set just before, so the two halves cannot
 * change places.
 */
#include "quiz/progress_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/widgets.h"

namespace Owlery {

namespace {
const zw::Registration<OWLProgressWindow> reg{"OWLProgressWindow"};
constexpr float kOnEdge = 0.5f;  // reference units: a tab at rest fills the window exactly
}  // namespace

void OWLProgressWindow::describe(zw::TypeBuilder<OWLProgressWindow>& b) {
    b.field("row", &OWLProgressWindow::row)
        .field("moreBefore", &OWLProgressWindow::moreBefore)
        .field("moreAfter", &OWLProgressWindow::moreAfter)
        .field("cueRoom", &OWLProgressWindow::cueRoom);
}

void OWLProgressWindow::LateUpdate() {
    zw::GameObject* window = gameObject();
    zw::GameObject* strip = window->parent();
    auto* grid = row ? row->getComponent<zw::GridLayoutGroup>() : nullptr;
    if (!strip || !grid) return;
    const float pitch = grid->cellSize.x + grid->spacing.x;
    if (pitch <= 0) return;
    // n tabs have only n - 1 gaps, so one spacing is added before dividing. A strip of 500 with
    // cueRoom 40, cells of 50 and spacing 10 gives 430 / 60, so 7 tabs and a width of 410.
    int tabs = int(std::floor((strip->rectSize().x - 2 * cueRoom + grid->spacing.x) / pitch));
    // Six tabs become 5; zero becomes -1, which max() below raises to 1.
    if (tabs % 2 == 0) --tabs;
    const float width = std::max(1, tabs) * pitch - grid->spacing.x;
    if (window->sizeDelta().x != width) window->setSizeDelta({width, window->sizeDelta().y});
    // The cues sit in the room at the window's ends.
    const float cueX = width / 2 + cueRoom / 2;
    if (moreBefore) moreBefore->setAnchoredPosition({-cueX, moreBefore->anchoredPosition().y});
    if (moreAfter) moreAfter->setAnchoredPosition({cueX, moreAfter->anchoredPosition().y});

    // The new size must be laid out before worldRect() is read, or the cues would follow the old
    // positions.
    zw::layoutScene(engine());
    const zw::Rect view = window->worldRect();
    bool before = false, after = false;
    for (zw::GameObject* tab : row->children()) {
        if (!tab->activeSelf()) continue;
        const zw::Rect r = tab->worldRect();
        before |= r.x < view.x - kOnEdge;
        after |= r.x + r.w > view.x + view.w + kOnEdge;
    }
    if (moreBefore) moreBefore->setActive(before);
    if (moreAfter) moreAfter->setActive(after);
}

}  // namespace Owlery
