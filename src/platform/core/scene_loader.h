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
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace zw {

class SceneLoader {
public:
    // Builds every object of the file (top level, in order) and applies the overrides.
    // Errors go to the log naming the file and the place; what can be built is built.
    static std::vector<GameObject*> loadFile(Engine& engine, const std::string& path,
                                             const std::vector<Engine::FieldOverride>& overrides = {});
    static std::vector<GameObject*> loadText(Engine& engine, const std::string& text, const std::string& fileName,
                                             const std::vector<Engine::FieldOverride>& overrides = {});
    // Parses "[Object/Path:]Component.field" into an override (value left empty). False if malformed.
    static bool parseOverrideKey(const std::string& key, Engine::FieldOverride& out);
    // Applies one override to the current scene now; returns false (with a log error) when it finds nothing.
    static bool applyOverride(Engine& engine, const Engine::FieldOverride& ov, const std::vector<GameObject*>& roots);
};

}  // namespace zw
