#pragma once
// Sprites: packaged images referred to by path below the asset folder without extension
// ("images/apple" or "Images/apple" -> assets/images/apple.png). Decoding is the renderer's job.
#include <memory>
#include <string>

#include "platform/core/field_traits.h"

namespace zw {

struct Sprite {
    std::string name;  // as referred to, e.g. "images/apple"
    std::string file;  // full file path
};
using SpriteRef = std::shared_ptr<const Sprite>;

// The sprite at that path, or null when no such image file exists. Cached by path.
SpriteRef loadSprite(const std::string& path);

template <>
struct FieldTraits<SpriteRef> {
    static bool read(const Json& v, SpriteRef& out, LoadContext& ctx);
    static Json write(const SpriteRef& s) { return s ? Json(s->name) : Json(nullptr); }
    static void copy(SpriteRef& d, const SpriteRef& s, const CopyMap&) { d = s; }
};

}  // namespace zw
