#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_loader.h"

namespace zw {

namespace {
Engine* g_current = nullptr;
}  // namespace

const Clocks& clocks() {
    static const Clocks none;
    return g_current ? g_current->clocks() : none;
}

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    clearScene(false);
    // The services end after the objects that use them, the last made first; this context is
    // still the current one while they end.
    while (!states_.empty()) states_.pop_back();
    // Out of the chain of contexts; one made later may still be alive.
    if (g_current == this) {
        g_current = previous_;
    } else {
        // When a newer context is still alive, the link that points here is moved past this one,
        // so ending that context later doesn't bring back a dead pointer.
        for (Engine* e = g_current; e; e = e->previous_)
            if (e->previous_ == this) e->previous_ = previous_;
    }
}

Engine& Engine::current() {
    if (!g_current) {
        std::fputs("zw: no engine context: game code ran before an Engine was made\n", stderr);
        std::abort();
    }
    return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

// ---------------- the frame ----------------

void Engine::setScreen(const ScreenMetrics& m) {
    if (m == screen_.metrics) return;
    screen_ = ScreenLayout::of(m);
    tree_.notePlacement();  // every rectangle hangs from the top level's
    busy_ = true;
}

void Engine::beginFrame(float dt, double still) {
    inFrame_ = true;
    busy_ = false;
    // stillFor compares these two counts with the later ones, which catches work that didn't set
    // busy_.
    runsAtStart_ = scheduler_.runs();
    treeAtStart_ = lifecycle_.treeChanges();
    still_ = std::max(0.0, still);
    if (still > 0) {
        // Nothing waited on a fixed step while the loop slept: those steps are only counted.
        clocks_.realTime += still;
        clocks_.scaledTime += still * timeScale_;
        fixedAccumulator_ += still * timeScale_;
        // With an empty accumulator and scale 1, a sleep of 0.05 s counts 2 steps and leaves 0.01
        // s for later. The 1e-7 saves a step whose sum rounding left just short of whole.
        const double whole = std::floor((fixedAccumulator_ + 1e-7) / kFixedStep);
        clocks_.fixedStep += (long long)whole;
        fixedAccumulator_ -= whole * kFixedStep;
    }
    unscaledDelta_ = dt;
    deltaTime_ = dt * timeScale_;
    clocks_.frame++;
    clocks_.realTime += dt;
    clocks_.scaledTime += deltaTime_;
}

double Engine::stillFor() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (busy_ || scheduler_.runs() != runsAtStart_ || lifecycle_.treeChanges() != treeAtStart_) return 0;
    if (hasPendingScene_ || tree_.hasQueuedDestroys() || hooks_.any() || lifecycle_.needsFrames()) return 0;
    const Scheduler::Due due = scheduler_.nextDue();
    if (due.everyFrame) return 0;
    double wait = due.real - clocks_.realTime;
    if (timeScale_ > 0 && due.scaled < kNever) wait = std::min(wait, (due.scaled - clocks_.scaledTime) / timeScale_);
    if (timeScale_ > 0) wait = std::min(wait, lifecycle_.nextFrameIn() / timeScale_);
    return std::max(0.0, wait);
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    int n = 0;
    // A long hitch runs at most 8 fixed steps; the rest of the lag is dropped.
    while (fixedAccumulator_ >= kFixedStep - 1e-7 && n < 8) {
        fixedAccumulator_ -= kFixedStep;
        clocks_.fixedStep++;
        scheduler_.resume(clocks_, true);
        ++n;
    }
    // Reaching the cap discards everything left: from an empty accumulator, a 1 s frame at scale 1
    // runs 8 steps (0.16 s) and forgets the other 0.84 s.
    if (n == 8) fixedAccumulator_ = 0;
}

// Takes batches until the queue stays empty, so objects queued while a batch is being retired go
// in the same call. One already destroyed when its turn comes is skipped.
void Engine::finishDestroys() {
    while (tree_.hasQueuedDestroys())
        for (GameObject* o : tree_.takeDestroyQueue()) {
            busy_ = true;
            if (o->destroyed()) continue;
            lifecycle_.retire(*o);
            tree_.bury(*o);
        }
}

void Engine::endFrame() {
    inFrame_ = false;
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        loadSceneNow(pendingScene_);
    }
}

// ---------------- objects ----------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent) { return tree_.create(name, parent); }

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
    CopyMap map;
    // Structure first: objects and default-made components, recorded in the map.
    std::function<std::unique_ptr<GameObject>(const GameObject&)> cloneTree = [&](const GameObject& src) {
        auto o = std::make_unique<GameObject>(src.name);
        o->engine_ = this;
        o->tag = src.tag;
        o->active_ = src.active_;
        o->hasRect_ = src.hasRect_;
        o->rect_ = src.rect_;
        o->position_ = src.position_;
        o->scale_ = src.scale_;
        o->rotation_ = src.rotation_;
        map.objects[&src] = o.get();
        for (auto& c : src.components()) {
            auto nc = c->typeInfo().create();
            nc->object_ = o.get();
            nc->type_ = c->type_;
            nc->enabled_ = c->enabled_;
            map.components[c.get()] = nc.get();
            o->components_.push_back(std::move(nc));
        }
        for (auto* ch : src.children()) o->adoptChild(cloneTree(*ch));
        return o;
    };
    bool wasLoading = loading_;
    loading_ = true;
    auto copy = cloneTree(original);
    // Then the field values, with references into the original moved into the copy.
    for (auto& entry : map.components) {
        const Component* src = entry.first;  // not a structured binding: some compilers cannot capture one
        Component* dst = entry.second;
        src->typeInfo().forEachField(
            [&](const FieldInfo& f) { f.copy(static_cast<void*>(dst), static_cast<const void*>(src), map); });
    }
    GameObject* raw = tree_.attach(std::move(copy), parent);
    loading_ = wasLoading;
    lifecycle_.wake({raw});
    return raw;
}

void Engine::destroy(GameObject* o) {
    if (!o || o->destroyed()) return;
    tree_.queueDestroy(o);
    if (!inFrame_) finishDestroys();
}

void Engine::keepOnLoad(GameObject* o) {
    if (!o) return;
    while (o->parent()) o = o->parent();  // only whole top-level objects survive a load
    o->keepOnLoad_ = true;
}

// ---------------- scenes ----------------

std::string Engine::scenePath(const std::string& name) const { return assetDir() + "/scenes/" + name + ".json"; }

bool Engine::sceneExists(const std::string& name) const {
    // Refusing slashes and ".." keeps the path inside the scenes folder; "menu/main" and even
    // "a..b" don't count as scenes.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(scenePath(name), ec);
}

void Engine::loadScene(const std::string& name) {
    if (inFrame_) {
        pendingScene_ = name;
        hasPendingScene_ = true;
    } else {
        loadSceneNow(name);
    }
}

void Engine::clearScene(bool keepSurvivors) {
    auto dropped = tree_.takeScene(keepSurvivors);
    for (auto& o : dropped) lifecycle_.retire(*o);
    // Everything that belonged to the dropped objects goes now, and the objects with it.
    scheduler_.dropRetired();
    lifecycle_.dropRetired();
    dropped.clear();
    tree_.freeBuried();
}

void Engine::loadSceneNow(std::string name) {
    busy_ = true;
    if (!sceneExists(name)) {
        logError("Scene '" + name + "' couldn't be loaded because it has not been added to the game (no file " + "scenes/" +
                 name + ".json).");
        return;
    }
    if (sceneGate_) {
        const std::string waiting = sceneGate_->waitingScene();
        awaitedScene_.clear();
        if (name != waiting && sceneExists(waiting) && !sceneGate_->ready(name)) {
            awaitedScene_ = name;
            name = waiting;
        }
    }
    clearScene(true);
    sceneName_ = name;
    ++sceneLoads_;
    loading_ = true;
    overrideErrors.clear();
    // The waiting card stands in for the scene it waits for, which the overrides are meant for.
    static const std::vector<FieldOverride> none;
    std::vector<GameObject*> made = SceneLoader::loadFile(*this, scenePath(name), awaitedScene_.empty() ? overrides : none,
                                                          &overrideErrors);
    addSceneDefaults(made);
    loading_ = false;
    lifecycle_.wake(made);
}

void Engine::addSceneDefaults(std::vector<GameObject*>& made) {
    std::set<std::string, std::less<>> done;
    std::vector<GameObject*> all;
    for (GameObject* root : made) root->collectSubtree(all);
    for (GameObject* o : all)
        for (const auto& c : o->components())
            for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
                if (!t->role.empty()) done.insert(t->role);
    std::vector<GameObject*> added;
    for (const TypeInfo* t : allComponentTypes()) {
        if (!t->inEveryScene || !t->create || done.count(t->role)) continue;
        GameObject* o = createObject(t->name);
        o->addComponent(*t);
        added.push_back(o);
        done.insert(t->role);
    }
    // They wake first, so that what they apply (the text scale) holds for the scene's own wake.
    made.insert(made.begin(), added.begin(), added.end());
}

}  // namespace zw
