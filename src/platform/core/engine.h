#pragma once
// The engine context: one object that owns the state of a running game. It holds the object
// tree (scene_tree.h), the component lifecycle (lifecycle.h), the sequences and delayed calls
// (scheduler.h), the clocks and the global time scale, the scene being shown, the frame hooks,
// the random generator, the asset folder and the log, and the state of every service (below);
// it loads scenes by name at the end of a frame. Nothing of it lives at namespace scope.
//
// The free functions of game code (engine(), Time::, Input::, prefs(), ads(), Random::, log...)
// reach the context through one pointer, Engine::current(): the context most recently made and
// still alive. That pointer is the only mutable engine state at namespace scope.
//
// The frame itself is run by the main loop (platform/main_loop.h), which calls the phases below
// in the order its header gives.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/frame_hooks.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_tree.h"
#include "platform/core/scene_gate.h"
#include "platform/core/scheduler.h"
#include "platform/core/screen.h"
#include "platform/core/task.h"

namespace zw {

class Backend;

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
    float deltaTime() const { return deltaTime_; }  // scaled frame time
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Real seconds the loop slept before this frame with nothing due (beginFrame); 0 but after a sleep.
    double stillTime() const { return still_; }
    double time() const { return clocks_.scaledTime; }  // scaled time since start
    double realtimeSinceStartup() const { return clocks_.realTime; }
    long long frameCount() const { return clocks_.frame; }
    const Clocks& clocks() const { return clocks_; }
    static constexpr float kFixedStep = 0.02f;

    // --- what the player chose for the whole run (outlive scene loads, like the time scale) ---
    // Labels are drawn this many times their size, where their rectangle has room (1: as authored).
    float textScale() const { return textScale_; }
    void setTextScale(float s) { textScale_ = s > 0 ? s : 1; }
    // Animations jump to where they end instead of moving there; their lengths, and so every
    // wait that follows them, stay as they are.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

    // --- the screen (screen.h) ---
    // The screen the scene is laid out on; the top level's rectangle is its safe area.
    const ScreenLayout& screen() const { return screen_; }
    // The backend's screen, set by the main loop each frame; a change moves the whole layout.
    void setScreen(const ScreenMetrics& m);

    // --- the phases of a frame, called by the main loop in this order ---
    // Advances the clocks; structural changes are deferred from here on. `dt` is the frame's
    // length, what its steps see as the frame time; `still` is time that passed before it while
    // the loop slept with nothing due: the clocks (and the count of fixed steps) cover it, as
    // they would have in frames in which nothing happened, but no step sees it as frame time.
    void beginFrame(float dt, double still = 0);
    void runFixedSteps();  // the fixed-rate steps that the frame's scaled time covers
    void runStarts() {
        if (lifecycle_.runStarts()) busy_ = true;
    }
    void runUpdates() { lifecycle_.runUpdates(false); }
    void resumeSequences() { scheduler_.resume(clocks_, false); }
    void runInvocations() { scheduler_.runInvocations(clocks_); }
    void runLateUpdates() { lifecycle_.runUpdates(true); }
    void finishDestroys();
    void endFrame();  // runs a scene load asked for during the frame

    // --- still time, for a loop that sleeps while nothing moves ---
    // After a frame: how many seconds of real time pass before anything in the game needs a
    // frame. 0 while the next frame is due as usual: the frame just run did something (input
    // came, a step or delayed call ran, a component started, objects were shown, hidden or
    // destroyed, a scene loaded, the picture changed), a component needs frames, a service has
    // work in flight, or a sequence waits on a frame, a fixed step or a condition. Otherwise the
    // time until the first timed wait or delayed call is due, or infinity when only input can
    // change anything.
    double stillFor() const;
    // Tells the context that something happened in this frame (input came, the picture changed).
    void noteActivity() { busy_ = true; }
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
    // Files that may still be on their way (scene_gate.h): with a gate, a scene whose files are
    // not all in is shown as the gate's waiting scene until they are. Null: no gate (the default).
    void setSceneGate(std::unique_ptr<SceneGate> gate) { sceneGate_ = std::move(gate); }
    SceneGate* sceneGate() const { return sceneGate_.get(); }
    // The scene that the waiting scene shown now stands for (empty when none).
    const std::string& awaitedScene() const { return awaitedScene_; }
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
    const std::vector<GameObject*>& roots() const { return tree_.topLevel(); }
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Copies an object with its children and components; references inside point into the copy.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Removes the object at the end of the frame (at once outside a frame); until then lookups
    // still find it and its components still run.
    void destroy(GameObject* o);
    void keepOnLoad(GameObject* o);

    // Scene-wide lookups: only objects shown at this moment.
    GameObject* find(std::string_view nameOrPath) const { return tree_.find(nameOrPath); }
    GameObject* findWithTag(std::string_view tag) const { return tree_.findWithTag(tag); }
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const { return tree_.findAllWithTag(tag); }
    template <class T>
    T* findComponent() const;  // first enabled component of T on a shown object
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const;
    // Every object, depth first in sibling order.
    void forEachObject(const std::function<void(GameObject&)>& f, bool includeHidden = true) const {
        tree_.forEach(f, includeHidden);
    }

    // --- quitting ---
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- what the services share ---
    // The backend that runs this context (set by the main loop while it lives), or null.
    Backend* backend() const { return backend_; }
    void setBackend(Backend* b) { backend_ = b; }
    FrameHooks& frameHooks() { return hooks_; }
    LogSinks& log() { return log_; }
    std::mt19937_64& randomGenerator() { return random_; }
    // The asset folder: the one set, else ZW_ASSETS from the environment, else an installed
    // copy's (found from the executable's folder), else the build's.
    std::string assetDir() const;
    void setAssetDir(std::string dir);  // empty: back to the default
    // Changes whenever the asset folder does, so that caches of assets know to start over.
    int assetGeneration() const { return assetGeneration_; }

    // --- the state of the services ---
    // Each service (input, pointer, selection, asset caches, audio output, store, ads, web
    // transfers) keeps its state here: state<T>() is this context's one T, made on first use
    // and ended with the context, after its objects, in the reverse order of making.
    template <class T>
    T& state();

    // --- used by components, objects and the scene loader ---
    SceneTree& tree() { return tree_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    void startSequence(Component& owner, Task task) { scheduler_.start(owner, std::move(task)); }
    void stopSequences(Component& owner) { scheduler_.stop(owner); }
    int sequenceCount(const Component& owner) const { return scheduler_.count(owner); }
    void scheduleInvoke(Component& owner, const std::string& op, float delay) {
        scheduler_.invoke(owner, op, time() + delay, frameCount());
    }
    void cancelInvokes(Component& owner) { scheduler_.cancel(owner); }
    bool hasInvokes(const Component& owner) const { return scheduler_.isInvoking(owner); }
    // Awake and OnEnable for objects built outside a scene load (a scene built from text).
    void wakeObjects(const std::vector<GameObject*>& roots) { lifecycle_.wake(roots); }
    // Ends every object of the scene but the survivors of a load (when keepSurvivors is set).
    void clearScene(bool keepSurvivors);
    bool inFrame() const { return inFrame_; }
    bool loading() const { return loading_; }
    // While set, objects built from a file do not wake; the loader wakes them when the file is built.
    void setLoading(bool on) { loading_ = on; }

private:
    void loadSceneNow(std::string name);  // by value: the name may live in an object the load frees
    // What every scene loaded by name holds: each component type that is in every scene, on an
    // object of its own, where nothing of the scene does its job (TypeInfo::role).
    void addSceneDefaults(std::vector<GameObject*>& made);

    struct StateBox {
        virtual ~StateBox() = default;
        const void* key = nullptr;
    };
    template <class T>
    struct StateOf final : StateBox {
        T value;
    };
    template <class T>
    static inline const char stateKey = 0;  // its address names T
    std::vector<std::unique_ptr<StateBox>> states_;

    SceneTree tree_{*this};
    Lifecycle lifecycle_{*this};
    Scheduler scheduler_;
    Clocks clocks_;
    float timeScale_ = 1;
    float textScale_ = 1;
    bool reducedMotion_ = false;
    ScreenLayout screen_;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    double still_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool busy_ = false;          // something happened in this frame
    long long runsAtStart_ = 0;  // the scheduler's runs and the lifecycle's tree changes when it began
    long long treeAtStart_ = 0;
    bool loading_ = false;
    bool quitRequested_ = false;
    std::string sceneName_;
    long long sceneLoads_ = 0;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::unique_ptr<SceneGate> sceneGate_;
    std::string awaitedScene_;
    Backend* backend_ = nullptr;
    FrameHooks hooks_;
    LogSinks log_;
    std::mt19937_64 random_{std::random_device{}()};
    std::string assetDir_;
    int assetGeneration_ = 0;
    Engine* previous_ = nullptr;
};

template <class T>
T& Engine::state() {
    const void* key = &stateKey<T>;
    for (auto& box : states_)
        if (box->key == key) return static_cast<StateOf<T>&>(*box).value;
    auto box = std::make_unique<StateOf<T>>();  // T's constructor may make states it needs first
    box->key = key;
    T& value = box->value;
    states_.push_back(std::move(box));
    return value;
}

template <class T>
T* Engine::findComponent() const {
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

template <class T>
std::vector<T*> Engine::findComponents(bool includeHidden) const {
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
