// The shuffles of the four pair kinds: one forward Fisher-Yates pass, in place, so every holder
// of the shared list sees the new order.
#include <utility>

#include "components/controller_helpers.h"
#include "matching/game_controller.h"

namespace Elkwood {

using namespace zw;

ListRef<SpriteRef> ELKGameController::ShuffleSpritePairs(ListRef<SpriteRef> list) {
    return shuffleInPlace(std::move(list), index);
}

ListRef<Types::PairTextText> ELKGameController::ShuffleTextTextPairs(ListRef<Types::PairTextText> list) {
    return shuffleInPlace(std::move(list), index);
}

ListRef<Types::PairImageSound> ELKGameController::ShuffleImageSoundPairs(ListRef<Types::PairImageSound> list) {
    return shuffleInPlace(std::move(list), index);
}

ListRef<Types::PairImageImage> ELKGameController::ShuffleImageImagePairs(ListRef<Types::PairImageImage> list) {
    return shuffleInPlace(std::move(list), index);
}

}  // namespace Elkwood
