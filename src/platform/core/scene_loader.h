#pragma once
// Builds objects from scene and prefab JSON.
//
// A file holds {"objects": [OBJECT, ...]} (a scene) or one OBJECT (a prefab, assets/prefabs/NAME.json).
// OBJECT:
//   {"name": "Panel", "tag": "Untagged", "active": true, "keepOnLoad": false,
//    "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y], "size": [w, h]},
//    "components": [{"type": "Text", "enabled": true, "<field>": value, ...}],
//    "children": [OBJECT, ...]}
// or a prefab instance:
//   {"prefab": "QuizLevel", "name": "...", <placement keys as above>,
//    "set": {"[Path/In/Prefab:]Component.field": value, "Path:active": false, ...},
//    "children": [OBJECT, ...]}          (added after the prefab's own children)
// References: "@Path" names an object. In a scene the first segment is a top-level object; in a
// prefab the path is below the prefab's root and "@." is the root itself. Values in "set" are read
// as the scene's own, so their references are the scene's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace zw {

// The key of an override, in a prefab instance's "set" or a run's overrides:
// "[Object/Path:]Component.field", or "[Object/Path:]property" for an object's own property
// (name, tag, active, keepOnLoad, rect, position, scale, rotation). Without a path the key names
// the instance root (in "set") or every component of that type (a run's overrides).
struct OverrideKey {
    std::string objectPath;
    std::string component;  // empty for an object property
    std::string field;      // the component's field, or the object property
};
// Nothing when the key is malformed (an empty part, a colon with no path, a dot with no field).
std::optional<OverrideKey> parseOverrideKey(std::string_view key);

class SceneLoader {
public:
    // Builds every object of the file (top level, in order) and applies the overrides.
    // Errors go to the log naming the file and the place; what can be built is built. An override
    // that finds nothing to change or has a bad value is logged too and, when `overrideErrors` is
    // given, added there (one text per override).
    static std::vector<GameObject*> loadFile(Engine& engine, const std::string& path,
                                             const std::vector<Engine::FieldOverride>& overrides = {},
                                             std::vector<std::string>* overrideErrors = nullptr);
    static std::vector<GameObject*> loadText(Engine& engine, const std::string& text, const std::string& fileName,
                                             const std::vector<Engine::FieldOverride>& overrides = {},
                                             std::vector<std::string>* overrideErrors = nullptr);
    // Parses "[Object/Path:]Component.field" into an override (value left empty). False if
    // malformed or when it names an object property rather than a component's field.
    static bool parseOverrideKey(const std::string& key, Engine::FieldOverride& out);
    // Applies one override to these objects now. What went wrong is logged and returned (the
    // first problem, as logged), or nothing.
    static std::optional<std::string> applyOverride(Engine& engine, const Engine::FieldOverride& ov,
                                                    const std::vector<GameObject*>& roots);
};

}  // namespace zw
