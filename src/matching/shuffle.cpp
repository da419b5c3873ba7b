// The shuffles of the four pair kinds: one forward Fisher-Yates pass, in place, so every holder
// of the shared list sees the new order.
#include <utility>

#include "matching/game_controller.h"
#include "platform/core/random.h"

namespace Elkwood {

using namespace zw;

template <class T> ListRef<T> ELKGameController::shuffleInPlace(ListRef<T> list) {
    if (!list) return list;
    std::vector<T>& v = *list;
    const int n = int(v.size());
    for (index = 0; index < n; ++index) {
        int j = Random::range(index, n);
        if (j != index) std::swap(v[size_t(index)], v[size_t(j)]);
    }
    return list;
}

ListRef<SpriteRef> ELKGameController::ShuffleSpritePairs(ListRef<SpriteRef> list) { return shuffleInPlace(std::move(list)); }

ListRef<Types::PairTextText> ELKGameController::ShuffleTextTextPairs(ListRef<Types::PairTextText> list) {
    return shuffleInPlace(std::move(list));
}

ListRef<Types::PairImageSound> ELKGameController::ShuffleImageSoundPairs(ListRef<Types::PairImageSound> list) {
    return shuffleInPlace(std::move(list));
}

ListRef<Types::PairImageImage> ELKGameController::ShuffleImageImagePairs(ListRef<Types::PairImageImage> list) {
    return shuffleInPlace(std::move(list));
}

}  // namespace Elkwood
