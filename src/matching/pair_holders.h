#pragma once
// Pair-set holders: each carries one pair list in the scene and, when its object wakes, hands
// that same list (not a copy) to the matching controller on the same object.
#include "matching/pair_types.h"
#include "platform/core/component.h"

namespace Elkwood {

class ELKPairsImageText : public zw::Component {
public:
    zw::ListRef<zw::SpriteRef> pairs = zw::makeList<zw::SpriteRef>();
    static void describe(zw::TypeBuilder<ELKPairsImageText>& b);
    void Awake() override;
};

class ELKPairsTextText : public zw::Component {
public:
    zw::ListRef<Types::PairTextText> pairsTextText = zw::makeList<Types::PairTextText>();
    static void describe(zw::TypeBuilder<ELKPairsTextText>& b);
    void Awake() override;
};

class ELKPairsImageSound : public zw::Component {
public:
    zw::ListRef<Types::PairImageSound> pairsImageSound = zw::makeList<Types::PairImageSound>();
    static void describe(zw::TypeBuilder<ELKPairsImageSound>& b);
    void Awake() override;
};

class ELKPairsImageImage : public zw::Component {
public:
    zw::ListRef<Types::PairImageImage> pairsImageImage = zw::makeList<Types::PairImageImage>();
    static void describe(zw::TypeBuilder<ELKPairsImageImage>& b);
    void Awake() override;
};

// Sound-word pairs have no controller kind: this holder only keeps its list.
class ELKPairsSoundText : public zw::Component {
public:
    zw::ListRef<zw::AudioClipRef> pairs = zw::makeList<zw::AudioClipRef>();
    static void describe(zw::TypeBuilder<ELKPairsSoundText>& b);
    void Awake() override {}
};

}  // namespace Elkwood
