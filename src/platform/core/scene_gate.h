#pragma once
// Scenes whose files may still be on their way: a target that fetches the game's files while it
// runs (the web build streams them after the start menu) sets a gate on the engine context. A
// scene asked for before all its files are in is not loaded; the gate's waiting scene is loaded
// instead, which loads the one it waits for as soon as the gate lets it (menus/waiting_card.h).
// Without a gate (every other target, whose files are all on the disk) every scene loads at once.
#include <string>

namespace zw {

class SceneGate {
public:
    virtual ~SceneGate() = default;
    // All the files of the scene are in. Asking about a scene also puts its files first in line.
    virtual bool ready(const std::string& scene) = 0;
    // How much of the scene's files is in, 0 to 1.
    virtual float progress(const std::string& scene) = 0;
    // The fetching stopped on a lost connection and is being tried again.
    virtual bool reconnecting() = 0;
    // The scene shown while another one's files come.
    virtual std::string waitingScene() const = 0;
};

}  // namespace zw
