#include "platform/core/engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/frame_hooks.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace zw {

struct Sequence {
    Component* owner;
    Task::Handle root;
    bool dead = false;
    bool running = false;
};

struct Invocation {
    Component* owner;
    std::string op;
    double at;
    long long madeInFrame;
    bool dead = false;
};

namespace {
Engine* g_current = nullptr;
Clocks g_clocks;

bool waitIsOver(const WaitState& w, bool fixedPhase) {
    const Clocks& c = g_clocks;
    switch (w.kind) {
        case WaitKind::None: return !fixedPhase;
        case WaitKind::Frame: return !fixedPhase && c.frame > w.afterFrame;
        case WaitKind::Seconds: return !fixedPhase && c.frame > w.afterFrame && c.scaledTime >= w.until - 1e-9;
        case WaitKind::RealSeconds: return !fixedPhase && c.frame > w.afterFrame && c.realTime >= w.until - 1e-9;
        case WaitKind::FixedStep: return fixedPhase && c.fixedStep > w.afterFixed;
        case WaitKind::Until: return !fixedPhase && c.frame > w.afterFrame && (!w.pred || w.pred());
    }
    return false;
}

// A sequence that ended on an error: logged once, under its component's name.
void reportSequenceError(Sequence& s) {
    if (!s.root || !s.root.promise().error) return;
    logUncaught(s.owner->typeInfo().name + " sequence", s.root.promise().error);
    s.root.promise().error = nullptr;
}

Task::Handle innermost(Task::Handle h) {
    while (h.promise().child && !h.promise().child.promise().finished) h = h.promise().child;
    return h;
}
}  // namespace

const Clocks& clocks() { return g_clocks; }
Clocks& mutableClocks() { return g_clocks; }

Engine::Engine() : previous_(g_current) {
    g_current = this;
    g_clocks = {};
}

Engine::~Engine() {
    clearScene(false);
    roots_.clear();
    graveyard_.clear();
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
    g_current = previous_;
}

Engine& Engine::current() { return *g_current; }
Engine* Engine::currentOrNull() { return g_current; }

double Engine::time() const { return g_clocks.scaledTime; }
double Engine::realtimeSinceStartup() const { return g_clocks.realTime; }
long long Engine::frameCount() const { return g_clocks.frame; }

void Engine::addListener(FrameListener* l) { listeners_.push_back(l); }
void Engine::removeListener(FrameListener* l) { std::erase(listeners_, l); }

// ---------------- the frame ----------------

void Engine::step(float dt) {
    inFrame_ = true;
    unscaledDelta_ = dt;
    deltaTime_ = dt * timeScale_;
    g_clocks.frame++;
    g_clocks.realTime += dt;
    g_clocks.scaledTime += deltaTime_;

    runFrameHooks();
    runFixedSteps();
    for (auto* l : std::vector<FrameListener*>(listeners_)) l->beforeUpdate(*this);
    runStarts();
    runUpdates(false);
    resumeSequences(false);
    runInvokes();
    runUpdates(true);
    for (auto* l : std::vector<FrameListener*>(listeners_)) l->afterLayout(*this);
    finishDestroys();
    inFrame_ = false;
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        loadSceneNow(pendingScene_);
    }
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    int n = 0;
    // A long hitch runs at most 8 fixed steps; the rest of the lag is dropped.
    while (fixedAccumulator_ >= kFixedStep - 1e-7 && n < 8) {
        fixedAccumulator_ -= kFixedStep;
        g_clocks.fixedStep++;
        resumeSequences(true);
        ++n;
    }
    if (n == 8) fixedAccumulator_ = 0;
}

void Engine::runStarts() {
    // Components made during a Start also start in this frame.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (Component* c : queue) {
            if (c->started_ || !c->gameObject() || c->gameObject()->destroyed()) continue;
            if (!c->isActiveAndEnabled()) continue;  // starts when it is next enabled
            c->started_ = true;
            try {
                c->Start();
            } catch (...) {
                logUncaught(c->typeInfo().name + ".Start", std::current_exception());
            }
        }
    }
}

void Engine::collectAlive(std::vector<Component*>& out) const {
    std::vector<GameObject*> stack(rootView_.rbegin(), rootView_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->destroyed()) continue;
        for (auto& c : o->components())
            if (c->enabled() && c->started_) out.push_back(c.get());
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

void Engine::runUpdates(bool late) {
    std::vector<Component*> list;
    list.reserve(256);
    collectAlive(list);
    for (Component* c : list) {
        if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        try {
            if (late) c->LateUpdate();
            else c->Update();
        } catch (...) {
            logUncaught(c->typeInfo().name + (late ? ".LateUpdate" : ".Update"), std::current_exception());
        }
    }
}

bool Engine::resumeOne(Sequence& s, bool fixedPhase) {
    if (s.dead || !s.root || s.root.promise().finished) return false;
    Task::Handle h = innermost(s.root);
    if (!waitIsOver(h.promise().wait, fixedPhase)) return false;
    h.promise().wait = {};
    s.running = true;
    Task::resume(h);
    s.running = false;
    reportSequenceError(s);
    return true;
}

void Engine::resumeSequences(bool fixedPhase) {
    size_t n = sequences_.size();  // sequences started during this pass wait for the next one
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) resumeOne(*sequences_[i], fixedPhase);
    std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) {
        if (s->running) return false;
        if (s->dead || !s->root || s->root.promise().finished) {
            if (s->root) s->root.destroy();
            return true;
        }
        return false;
    });
}

void Engine::startSequence(Component& owner, Task task) {
    auto s = std::make_unique<Sequence>();
    s->owner = &owner;
    s->root = task.release();
    Sequence* raw = s.get();
    sequences_.push_back(std::move(s));
    raw->running = true;
    Task::resume(raw->root);  // the first step runs at once, up to its first wait
    raw->running = false;
    reportSequenceError(*raw);
}

void Engine::stopSequences(Component& owner) {
    for (auto& s : sequences_)
        if (s->owner == &owner) s->dead = true;
    if (!inFrame_) {
        std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) {
            if (!s->dead || s->running) return false;
            if (s->root) s->root.destroy();
            return true;
        });
    }
}

int Engine::sequenceCount(const Component& owner) const {
    int n = 0;
    for (auto& s : sequences_)
        if (s->owner == &owner && !s->dead && s->root && !s->root.promise().finished) ++n;
    return n;
}

void Engine::scheduleInvoke(Component& owner, const std::string& op, float delay) {
    invokes_.push_back(std::make_unique<Invocation>(Invocation{&owner, op, time() + delay, frameCount()}));
}

void Engine::cancelInvokes(Component& owner) {
    for (auto& i : invokes_)
        if (i->owner == &owner) i->dead = true;
}

bool Engine::hasInvokes(const Component& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& i) { return i->owner == &owner && !i->dead; });
}

void Engine::runInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        Invocation& inv = *invokes_[i];
        if (inv.dead || time() < inv.at - 1e-9 || inv.madeInFrame >= frameCount()) continue;
        inv.dead = true;
        Component* c = inv.owner;
        if (!c->gameObject() || c->gameObject()->destroyed()) continue;
        if (!c->call(inv.op, {})) logError("Trying to Invoke method: " + c->typeInfo().name + "." + inv.op + " couldn't be called.");
    }
    std::erase_if(invokes_, [](auto& i) { return i->dead; });
}

// ---------------- lifecycle ----------------

void Engine::registerComponent(Component& c) {
    GameObject* o = c.gameObject();
    if (!o || !o->activeInHierarchy() || loading_) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled() && o->activeInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    startQueue_.push_back(&c);
}

void Engine::onObjectActivated(GameObject& root) {
    if (loading_) return;
    std::vector<GameObject*> all;
    root.collectSubtree(all);
    std::vector<Component*> comps;
    for (GameObject* o : all)
        if (o->activeInHierarchy())
            for (auto& c : o->components()) comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    for (Component* c : comps)
        if (c->enabled() && !c->enabledCalled_ && c->gameObject()->activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
            if (!c->started_) startQueue_.push_back(c);
        }
}

void Engine::onObjectDeactivated(GameObject& root) {
    std::vector<GameObject*> all;
    root.collectSubtree(all);
    for (GameObject* o : all)
        for (auto& c : o->components()) {
            stopSequences(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
}

void Engine::onComponentEnabled(Component& c) {
    if (loading_ || !c.gameObject()->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (!c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_) startQueue_.push_back(&c);
}

void Engine::onComponentDisabled(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Engine::wakeNewObject(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    onObjectActivated(root);
}

// ---------------- objects ----------------

void Engine::rebuildRootView() {
    rootView_.clear();
    for (auto& r : roots_) rootView_.push_back(r.get());
}

GameObject* Engine::adoptRoot(std::unique_ptr<GameObject> o) {
    GameObject* raw = o.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(o));
    rebuildRootView();
    return raw;
}

void Engine::setRootIndex(GameObject* o, int index) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == o; });
    if (it == roots_.end()) return;
    auto self = std::move(*it);
    roots_.erase(it);
    index = std::clamp(index, 0, int(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(self));
    rebuildRootView();
}

std::unique_ptr<GameObject> Engine::detach(GameObject* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto self = std::move(*it);
    roots_.erase(it);
    rebuildRootView();
    return self;
}

namespace {
void setEngineRecursive(GameObject& o, Engine* e, std::vector<GameObject*>& all) {
    all.push_back(&o);
    for (auto* c : o.children()) setEngineRecursive(*c, e, all);
}
}  // namespace

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(name);
    o->engine_ = this;
    GameObject* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(o));
        parent->rebuildChildView();
    } else {
        adoptRoot(std::move(o));
    }
    return raw;
}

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
        for (auto* ch : src.children()) {
            auto copy = cloneTree(*ch);
            copy->parent_ = o.get();
            o->children_.push_back(std::move(copy));
        }
        o->rebuildChildView();
        return o;
    };
    bool wasLoading = loading_;
    loading_ = true;
    auto copy = cloneTree(original);
    // Then the field values, with references into the original moved into the copy.
    for (auto& entry : map.components) {
        const Component* src = entry.first;
        Component* dst = entry.second;
        src->typeInfo().forEachField([&](const FieldInfo& f) { f.copy(static_cast<void*>(dst), static_cast<const void*>(src), map); });
    }
    GameObject* raw = copy.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        parent->rebuildChildView();
    } else {
        adoptRoot(std::move(copy));
    }
    loading_ = wasLoading;
    if (!loading_) wakeNewObject(*raw);
    return raw;
}

void Engine::destroy(GameObject* o) {
    if (!o || o->destroyed_) return;
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), o) == pendingDestroy_.end()) pendingDestroy_.push_back(o);
    if (!inFrame_) finishDestroys();
}

void Engine::retire(GameObject& root) {
    // Sequences, delayed calls and OnDisable for the whole tree first, then OnDestroy.
    std::vector<GameObject*> all;
    root.collectSubtree(all);
    for (GameObject* x : all)
        for (auto& c : x->components()) {
            stopSequences(*c);
            cancelInvokes(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    for (GameObject* x : all)
        for (auto& c : x->components()) c->OnDestroy();
    for (GameObject* x : all) x->destroyed_ = true;
}

void Engine::finishDestroys() {
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : list) {
            if (o->destroyed_) continue;
            retire(*o);
            std::unique_ptr<GameObject> owned;
            if (GameObject* p = o->parent_) {
                auto& ch = p->children_;
                auto it = std::find_if(ch.begin(), ch.end(), [&](auto& q) { return q.get() == o; });
                if (it != ch.end()) {
                    owned = std::move(*it);
                    ch.erase(it);
                    p->rebuildChildView();
                }
            } else {
                owned = detach(o);
            }
            if (owned) graveyard_.push_back(std::move(owned));
        }
    }
}

void Engine::keepOnLoad(GameObject* o) {
    if (!o) return;
    while (o->parent_) o = o->parent_;  // only whole top-level objects survive a load
    o->keepOnLoad_ = true;
}

GameObject* Engine::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::vector<std::string_view> segs;
    while (!path.empty()) {
        size_t s = path.find('/');
        segs.push_back(path.substr(0, s));
        path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
    }
    if (segs.empty()) return nullptr;
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (found || o.name != segs.back()) return;
            const GameObject* cur = &o;
            for (size_t i = segs.size() - 1; i-- > 0;) {
                cur = cur->parent();
                if (!cur || cur->name != segs[i]) return;
            }
            if (rooted && cur->parent()) return;
            found = &o;
        },
        false);
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (!found && o.tag == tag) found = &o;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        },
        false);
    return out;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& f, bool includeHidden) const {
    std::vector<GameObject*> stack(rootView_.rbegin(), rootView_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed() || (!includeHidden && !o->activeSelf())) continue;
        f(*o);
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

// ---------------- scenes ----------------

std::string Engine::scenePath(const std::string& name) const { return assetDir() + "/scenes/" + name + ".json"; }

bool Engine::sceneExists(const std::string& name) const {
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
    std::vector<std::unique_ptr<GameObject>> keep;
    std::vector<std::unique_ptr<GameObject>> drop;
    for (auto& r : roots_) {
        if (keepSurvivors && r->keepOnLoad_ && !r->destroyed_) keep.push_back(std::move(r));
        else drop.push_back(std::move(r));
    }
    roots_ = std::move(keep);
    rebuildRootView();
    for (auto& r : drop) retire(*r);
    // Everything that belonged to the dropped objects goes now.
    auto belongsToDropped = [](Component* c) { return c->gameObject()->destroyed(); };
    std::erase_if(sequences_, [&](const std::unique_ptr<Sequence>& s) {
        if (s->running || !belongsToDropped(s->owner)) return false;
        if (s->root) s->root.destroy();
        return true;
    });
    std::erase_if(invokes_, [&](auto& i) { return belongsToDropped(i->owner); });
    std::erase_if(startQueue_, belongsToDropped);
    pendingDestroy_.clear();
    drop.clear();
    graveyard_.clear();
}

void Engine::loadSceneNow(std::string name) {
    if (!sceneExists(name)) {
        logError("Scene '" + name + "' couldn't be loaded because it has not been added to the game (no file " +
                 "scenes/" + name + ".json).");
        return;
    }
    clearScene(true);
    sceneName_ = name;
    ++sceneLoads_;
    loading_ = true;
    overrideErrors.clear();
    std::vector<GameObject*> made = SceneLoader::loadFile(*this, scenePath(name), overrides, &overrideErrors);
    loading_ = false;
    wakeObjects(made);
}

void Engine::wakeObjects(const std::vector<GameObject*>& made) {
    // Awake for the whole scene, then OnEnable; each Start comes before that component's first Update.
    std::vector<Component*> comps;
    for (GameObject* r : made) {
        std::vector<GameObject*> all;
        r->collectSubtree(all);
        for (GameObject* o : all)
            if (o->activeInHierarchy())
                for (auto& c : o->components()) comps.push_back(c.get());
    }
    for (Component* c : comps)
        if (!c->awoken_ && c->gameObject()->activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
        }
    for (Component* c : comps)
        if (c->enabled() && !c->enabledCalled_ && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyed()) {
            c->enabledCalled_ = true;
            c->OnEnable();
            startQueue_.push_back(c);
        }
}
}  // namespace zw
