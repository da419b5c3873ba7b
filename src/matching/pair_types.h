#pragma once
// The pair records of the matching game. A pair has no identifier of its own: it is known by its
// position in the (shuffled) pair list, which both of its cards carry in their name.
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace Elkwood::Types {

// Two words that belong together: the first card shows firstText, the second secondText.
class PairTextText {
public:
    std::string firstText;
    std::string secondText;
    static void describe(zw::TypeBuilder<PairTextText>& b) {
        b.field("firstText", &PairTextText::firstText).field("secondText", &PairTextText::secondText);
    }
};

// A picture and a sound: the first card shows image, the second is a sound card playing sound.
class PairImageSound {
public:
    zw::SpriteRef image;
    zw::AudioClipRef sound;
    static void describe(zw::TypeBuilder<PairImageSound>& b) {
        b.field("image", &PairImageSound::image).field("sound", &PairImageSound::sound);
    }
};

// Two pictures that belong together.
class PairImageImage {
public:
    zw::SpriteRef firstImage;
    zw::SpriteRef secondImage;
    static void describe(zw::TypeBuilder<PairImageImage>& b) {
        b.field("firstImage", &PairImageImage::firstImage).field("secondImage", &PairImageImage::secondImage);
    }
};

}  // namespace Elkwood::Types
