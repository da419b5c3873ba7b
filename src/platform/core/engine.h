#pragma once
// The engine: owns the scene's objects, runs the lifecycle and the frame loop, keeps the clocks
// and the global time scale, loads scenes by name at the end of a frame.
//
// One frame, step(dt):
//   frame hooks (web, ads) -> backend input hooks -> fixed steps (and sequences waiting on them)
//   -> pointer/selection input -> Start of new components -> Update -> sequences and delayed
//   invocations that are due -> LateUpdate -> layout -> deferred destroys -> pending scene load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace zw {

struct Sequence;
struct Invocation;

// Things a backend plugs into the frame: input before the step, drawing after it.
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void beforeUpdate(Engine&) {}  // pointer clicks and selection run here
    virtual void afterLayout(Engine&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to (the one most recently constructed and still alive).
    static Engine& current();
    static Engine* currentOrNull();

    // --- time ---
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return deltaTime_; }               // scaled frame time
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const;                                          // scaled time since start
    double realtimeSinceStartup() const;
    long long frameCount() const;
    static constexpr float kFixedStep = 0.02f;

    // --- what the player chose for the whole run (outlive scene loads, like the time scale) ---
    // Labels are drawn this many times their size, where their rectangle has room (1: as authored).
    float textScale() const { return textScale_; }
    void setTextScale(float s) { textScale_ = s > 0 ? s : 1; }
    // Animations jump to where they end instead of moving there; their lengths, and so every
    // wait that follows them, stay as they are.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

    // --- the frame ---
    void step(float dt);
    void addListener(FrameListener* l);
    void removeListener(FrameListener* l);

    // --- scenes ---
    // Loads assets/scenes/NAME.json at the end of the frame (at once when no frame is running).
    void loadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // How many scenes have been loaded so far: tells input that a scene changed under a held key.
    long long sceneLoadCount() const { return sceneLoads_; }
    // Names the current scene when it was built from text rather than loaded from its file.
    void setSceneName(std::string name) { sceneName_ = std::move(name); }
    std::string scenePath(const std::string& name) const;
    bool sceneExists(const std::string& name) const;
    // Overrides applied to every loaded scene before its objects wake ("[Path:]Component.field" = JSON).
    struct FieldOverride {
        std::string objectPath;  // empty: every component of that type
        std::string component;
        std::string field;
        Json value;
    };
    std::vector<FieldOverride> overrides;
    // What went wrong with them at the last scene load, one text per override (also logged).
    std::vector<std::string> overrideErrors;

    // --- objects ---
    const std::vector<GameObject*>& roots() const { return rootView_; }
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Copies an object with its children and components; references inside point into the copy.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Removes the object at the end of the frame (at once outside a frame); until then lookups
    // still find it and its components still run.
    void destroy(GameObject* o);
    void keepOnLoad(GameObject* o);

    // Scene-wide lookups: only objects shown at this moment.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const;  // first enabled component of T on a shown object
    template <class T> std::vector<T*> findComponents(bool includeHidden = false) const;
    // Every object, depth first in sibling order.
    void forEachObject(const std::function<void(GameObject&)>& f, bool includeHidden = true) const;

    // --- quitting ---
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- internal, used by components and objects ---
    void onObjectActivated(GameObject& o);
    void onObjectDeactivated(GameObject& o);
    void onComponentEnabled(Component& c);
    void onComponentDisabled(Component& c);
    void startSequence(Component& owner, Task task);
    void stopSequences(Component& owner);
    int sequenceCount(const Component& owner) const;
    void scheduleInvoke(Component& owner, const std::string& op, float delay);
    void cancelInvokes(Component& owner);
    bool hasInvokes(const Component& owner) const;
    void wakeNewObject(GameObject& root);
    // Awake for every component below these objects, then OnEnable, as a scene load does.
    void wakeObjects(const std::vector<GameObject*>& roots);  // Awake and OnEnable for an object made during play
    GameObject* adoptRoot(std::unique_ptr<GameObject> o);
    // Moves a top-level object to that place among the top-level objects (clamped).
    void setRootIndex(GameObject* o, int index);
    std::unique_ptr<GameObject> detach(GameObject* o);
    void registerComponent(Component& c);
    void clearScene(bool keepSurvivors);
    bool inFrame() const { return inFrame_; }
    bool loading() const { return loading_; }
    // While set, objects built from a file do not wake; the loader wakes them when the file is built.
    void setLoading(bool on) { loading_ = on; }

private:
    void loadSceneNow(std::string name);  // by value: the name may live in an object the load frees
    void runFixedSteps();
    void resumeSequences(bool fixedPhase);
    void runInvokes();
    void runStarts();
    void runUpdates(bool late);
    void finishDestroys();
    void retire(GameObject& root);  // ends a tree's components before it is freed
    void collectAlive(std::vector<Component*>& out) const;
    bool resumeOne(Sequence& s, bool fixedPhase);

    float timeScale_ = 1;
    float textScale_ = 1;
    bool reducedMotion_ = false;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool loading_ = false;  // objects being built from a file wake only when the whole file is built
    bool quitRequested_ = false;
    std::string sceneName_;
    long long sceneLoads_ = 0;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> rootView_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed objects, freed at scene load
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    std::vector<Component*> startQueue_;
    std::vector<FrameListener*> listeners_;
    Engine* previous_ = nullptr;
    void rebuildRootView();
};

template <class T> T* Engine::findComponent() const {
    T* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            if (found) return;
            if (auto* c = o.getComponent<T>())
                if (c->enabled()) found = c;
        },
        false);
    return found;
}

template <class T> std::vector<T*> Engine::findComponents(bool includeHidden) const {
    std::vector<T*> out;
    forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        },
        includeHidden);
    return out;
}

// Short forms for game code.
inline Engine& engine() { return Engine::current(); }
namespace Time {
inline float deltaTime() { return Engine::current().deltaTime(); }
inline float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
inline float timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(float s) { Engine::current().setTimeScale(s); }
inline double realtimeSinceStartup() { return Engine::current().realtimeSinceStartup(); }
}  // namespace Time

}  // namespace zw
