#pragma once
// Sprites: packaged images referred to by path below the asset folder without extension
// ("images/apple" or "Images/apple" -> assets/images/apple.png). Decoding is the renderer's job.
// Scene data may also give a sprite a name of its own: {"image": "images/cat", "name": "貓"}.
#include <memory>
#include <string>

#include "platform/core/field_traits.h"

namespace zw {

struct Sprite {
    std::string name;  // as referred to, e.g. "images/apple"
    std::string file;  // full file path
    std::string path;  // the image path when the sprite was given a name of its own, else empty
};
using SpriteRef = std::shared_ptr<const Sprite>;

// The sprite at that path, or null when no such image file exists. Cached by path.
SpriteRef loadSprite(const std::string& path);
// The image at that path under a name of its own; null when no such image file exists.
SpriteRef loadNamedSprite(const std::string& path, const std::string& name);
// An image file anywhere (PNG or JPEG), not among the assets, under a name; null when there is
// no such file. Cached by file.
SpriteRef loadSpriteFile(const std::string& file, const std::string& name);

template <>
struct FieldTraits<SpriteRef> {
    static bool read(const Json& v, SpriteRef& out, LoadContext& ctx);
    static Json write(const SpriteRef& s) {
        if (!s) return Json(nullptr);
        if (!s->path.empty()) return Json{{"image", s->path}, {"name", s->name}};
        return Json(s->name);
    }
    static void copy(SpriteRef& d, const SpriteRef& s, const CopyMap&) { d = s; }
};

}  // namespace zw
