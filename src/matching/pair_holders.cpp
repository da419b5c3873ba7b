/*
 * Four of the five holders pass their list, in Awake, to the controller found on their own object.
 * This has to happen before the controller's Start, which chooses the pair kind from these lists
 * and builds the first board.
 */
#include "matching/pair_holders.h"

#include "matching/game_controller.h"

namespace Elkwood {

using namespace zw;

namespace {
const Registration<ELKPairsImageText> regImageText{"ELKPairsImageText"};
const Registration<ELKPairsTextText> regTextText{"ELKPairsTextText"};
const Registration<ELKPairsImageSound> regImageSound{"ELKPairsImageSound"};
const Registration<ELKPairsImageImage> regImageImage{"ELKPairsImageImage"};
const Registration<ELKPairsSoundText> regSoundText{"ELKPairsSoundText"};

// Null when the object has no controller; the Awake methods then leave the list where it is.
ELKGameController* controllerBeside(const Component& holder) {
    return holder.gameObject()->getComponent<ELKGameController>();
}
}  // namespace

void ELKPairsImageText::describe(TypeBuilder<ELKPairsImageText>& b) { b.field("pairs", &ELKPairsImageText::pairs); }
void ELKPairsImageText::Awake() {
    // The controller's list is replaced even when this one is empty. Both sides then share one
    // list, so reordering it in place shows here too.
    if (auto* c = controllerBeside(*this)) c->pairs = pairs;
}

void ELKPairsTextText::describe(TypeBuilder<ELKPairsTextText>& b) {
    b.field("pairsTextText", &ELKPairsTextText::pairsTextText);
}
void ELKPairsTextText::Awake() {
    if (auto* c = controllerBeside(*this)) c->pairsTextText = pairsTextText;
}

void ELKPairsImageSound::describe(TypeBuilder<ELKPairsImageSound>& b) {
    b.field("pairsImageSound", &ELKPairsImageSound::pairsImageSound);
}
void ELKPairsImageSound::Awake() {
    if (auto* c = controllerBeside(*this)) c->pairsImageSound = pairsImageSound;
}

void ELKPairsImageImage::describe(TypeBuilder<ELKPairsImageImage>& b) {
    b.field("pairsImageImage", &ELKPairsImageImage::pairsImageImage);
}
void ELKPairsImageImage::Awake() {
    // Start tests this kind last, so the list is played only when the controller's other three are
    // null or empty.
    if (auto* c = controllerBeside(*this)) c->pairsImageImage = pairsImageImage;
}

void ELKPairsSoundText::describe(TypeBuilder<ELKPairsSoundText>& b) { b.field("pairs", &ELKPairsSoundText::pairs); }

}  // namespace Elkwood
