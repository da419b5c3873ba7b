#pragma once
// World-space renderers (outside the UI rectangles): a sprite and a text, each with a colour.
// They draw at the object's world position, in reference-screen units.
#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

namespace zw {

class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{100, 100};  // drawn size at scale 1
    int sortingOrder = 0;
    static void describe(TypeBuilder<SpriteRenderer>& b);
};

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 32;
    Color color{1, 1, 1, 1};
    std::string alignment = "middleCenter";
    static void describe(TypeBuilder<TextMesh>& b);
};

}  // namespace zw
