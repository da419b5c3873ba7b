#pragma once
// Animation clips and the two players of them.
//
// A clip is assets/anims/NAME.json:
//   {"length": 0.5, "wrap": "once" | "loop" | "pingpong",
//    "curves": [{"path": "" | "Child/Path", "property": P, "keys": [[time, value], ...]}]}
// P is one of position.x, position.y, anchoredPosition.x, anchoredPosition.y, scale (x and y),
// scale.x, scale.y, rotation, color.r, color.g, color.b, color.a (the object's Graphic, or its
// world-space renderer), size.x, size.y. Values between keys are linear.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace zw {

struct AnimationCurve {
    std::string path;
    std::string property;
    std::vector<std::pair<float, float>> keys;
    float evaluate(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    enum class Wrap { Once, Loop, PingPong } wrap = Wrap::Once;
    std::vector<AnimationCurve> curves;
    // Applies the clip to the object and the children that its curves name: the placement curves
    // (position, scale, rotation, size) at poseTime and the colour curves at t.
    void sample(GameObject& root, float t, float poseTime) const;
};

// Where a clip's placement curves are sampled when it plays at time t with that speed: t itself,
// or, while the engine's reduced motion is on, the pose it comes to rest in (the end it plays
// towards; the start of a clip that loops). Colours are not motion and keep their time.
float restingPoseTime(const AnimationClip& clip, float t, float speed);

// The share of the way that a glide written as a per-frame blend moves this frame: t, or the
// whole way while reduced motion is on.
inline float motionStep(float t) {
    Engine* e = Engine::currentOrNull();
    return e && e->reducedMotion() ? 1.0f : t;
}
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Loads assets/anims/NAME.json (cached). Null, with a log error, when the file is missing or
// not JSON; a bad value is a log error naming the place, and the rest of the clip loads.
AnimationClipRef loadAnimationClip(const std::string& name);
// Builds a clip from its JSON form (tests and generated clips); errors go to `ctx`. Null only
// when `j` is not an object.
AnimationClipRef makeAnimationClip(const std::string& name, const Json& j, LoadContext& ctx);
AnimationClipRef makeAnimationClip(const std::string& name, const Json& j);

template <>
struct FieldTraits<AnimationClipRef> {
    static bool read(const Json& v, AnimationClipRef& out, LoadContext& ctx);
    static Json write(const AnimationClipRef& c) { return c ? Json(c->name) : Json(nullptr); }
    static void copy(AnimationClipRef& d, const AnimationClipRef& s, const CopyMap&) { d = s; }
};

// A clip's playing state inside an Animation.
struct AnimationState {
    std::string name;
    AnimationClipRef clip;
    float time = 0;
    float speed = 1;
    bool enabled = false;  // playing
    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void setNormalizedTime(float t) { time = t * length(); }
};

// Plays clips by name: play, queue, add, sample; the default clip can be played forwards or
// backwards through its state's speed and time. Advances in scaled game time.
class Animation : public Component {
public:
    AnimationClipRef clip;                // the default clip
    std::vector<AnimationClipRef> clips;  // every clip it can play, by the clip's name
    bool playAutomatically = true;
    static void describe(TypeBuilder<Animation>& b);

    void Awake() override;
    void Start() override;
    void Update() override;
    // While a clip plays or waits in the queue, and the scaled time it plays in moves.
    bool needsFrames() const override;

    bool Play();                               // the default clip from its state's current time
    bool Play(const std::string& name);        // stops the others; rewinds a state that had ended
    void PlayQueued(const std::string& name);  // plays after what plays now
    void AddClip(AnimationClipRef c, const std::string& name);
    void Stop();
    void Sample();  // applies every enabled state at its current time
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    AnimationState* state(const std::string& name);
    AnimationState* defaultState();
    int clipCount() const { return int(states_.size()); }
    // Steps the playing states by dt seconds (the per-frame step passes the scaled frame time).
    void advance(float dt);

private:
    std::vector<AnimationState> states_;
    std::vector<std::string> queue_;
    void ensureStates();
    void sampleState(const AnimationState& s);
};

// Plays named states; each state is a clip. "states": [{"name": "PairIdle", "clip": "anims/idle"}].
struct AnimatorState {
    std::string name;
    AnimationClipRef clip;
    static void describe(TypeBuilder<AnimatorState>& b);
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    static void describe(TypeBuilder<Animator>& b);

    void Start() override;
    void Update() override;
    void Play(const std::string& stateName);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }

private:
    std::string current_;
    AnimationClipRef playing_;
    float time_ = 0;
};

}  // namespace zw
