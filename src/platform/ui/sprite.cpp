/*
 * Turns asset paths, files outside the assets and scene JSON into shared sprites that carry only a
 * name and file paths; no pixels are read here. The path and file loaders share one cache in the
 * engine's state, and the named variant builds on the path loader. The JSON reader picks a loader
 * by the shape of the value.
 */
#include "platform/ui/sprite.h"

#include <filesystem>
#include <map>

#include "platform/core/assets.h"
#include "platform/core/engine.h"

namespace zw {

SpriteRef loadSprite(const std::string& path) {
    Engine& e = Engine::current();
    auto& cache = e.state<AssetCache<SpriteRef>>().entries(e);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string rel = path;
    // The first folder is matched without regard to case ("Images/x" and "images/x").
    size_t slash = rel.find('/');
    if (slash != std::string::npos) {
        std::string first = rel.substr(0, slash);
        // The cast matters: std::tolower is undefined for a negative char, which a UTF-8 byte can
        // be.
        for (auto& ch : first) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        rel = first + rel.substr(slash);
    }
    SpriteRef result;
    if (!rel.empty() && rel.back() != '/') {
        std::string full = assetPath(rel + ".png");
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing.
        if (!full.empty() && std::filesystem::is_regular_file(full, ec))
            result = std::make_shared<Sprite>(Sprite{path, full, ""});
    }
    // The key is the path as given, and a null result is stored too, so a missing image is looked
    // up on disk once.
    cache[path] = result;
    return result;
}

SpriteRef loadNamedSprite(const std::string& path, const std::string& name) {
    SpriteRef image = loadSprite(path);
    if (!image) return nullptr;
    // Built anew on each call: two calls with equal arguments give distinct pointers.
    return std::make_shared<Sprite>(Sprite{name, image->file, path});
}

SpriteRef loadSpriteFile(const std::string& file, const std::string& name) {
    Engine& e = Engine::current();
    auto& cache = e.state<AssetCache<SpriteRef>>().entries(e);
    // Asset paths never start with a NUL, so the files' keys stay apart from theirs.
    const std::string key = std::string(1, '\0') + file;
    // A null entry or one under another name is loaded again and replaced; holders of the old
    // sprite keep it through their shared pointer.
    if (auto it = cache.find(key); it != cache.end() && it->second && it->second->name == name) return it->second;
    std::error_code ec;
    SpriteRef result = std::filesystem::is_regular_file(file, ec) ? std::make_shared<Sprite>(Sprite{name, file, ""})
                                                                  : nullptr;
    cache[key] = result;
    return result;
}

bool FieldTraits<SpriteRef>::read(const Json& v, SpriteRef& out, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (v.is_object() && v.contains("image") && v["image"].is_string() && v.contains("name") && v["name"].is_string()) {
        out = loadNamedSprite(v["image"].get<std::string>(), v["name"].get<std::string>());
        if (!out) {
            ctx.error("missing image '" + v["image"].get<std::string>() + "'");
            return false;
        }
        return true;
    }
    return readAssetName(v, out, ctx, "image", loadSprite);
}

}  // namespace zw
