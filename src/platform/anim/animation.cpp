/*
 * Loads keyframe clips from JSON and plays them on a game object and the objects below it. Clips
 * are cached by name in the engine context and shared, so play time lives in the components:
 * Animation keeps it for each named state and has a queue, Animator keeps it for its one current
 * state. Both hand their time to AnimationClip::sample, which writes the curves' values into the
 * objects. They also pass a pose time from restingPoseTime, so that under reduced motion the pose
 * rests while colours go on changing.
 */
#include "platform/anim/animation.h"

#include <cmath>
#include <optional>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace zw {

static const Registration<Animation> regAnimation{"Animation"};
static const Registration<Animator> regAnimator{"Animator"};

// Interpolates between the two keys around t and holds the end values outside them. It relies on
// keys in time order. With keys (0, 10) and (2, 20), t = 0.5 gives u = 0.25 and the value 12.5.
float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two inner keys at the same time make a jump: at exactly that time the earlier value is
        // used, just after it the later one.
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return lerpUnclamped(v0, v1, u);
        }
    }
    return keys.back().second;
}

namespace {
// An object with several of these components has only the first one found coloured, in this order.
Color* colorOf(GameObject& o) {
    if (auto* g = o.getComponent<Graphic>()) return &g->color;
    if (auto* r = o.getComponent<SpriteRenderer>()) return &r->color;
    if (auto* t = o.getComponent<TextMesh>()) return &t->color;
    return nullptr;
}

// Reads the whole vector, changes one part and writes it back, so that separate x and y curves can
// drive the same object. The plain "scale" sets both x and y. The names must stay in step with
// isAnimatedProperty, which decides what a clip file may use; a name unknown here is ignored
// silently.
void applyProperty(GameObject& o, const std::string& p, float v) {
    if (p == "position.x" || p == "position.y") {
        Vec3 lp = o.localPosition();
        (p == "position.x" ? lp.x : lp.y) = v;
        o.setLocalPosition(lp);
    } else if (p == "anchoredPosition.x" || p == "anchoredPosition.y") {
        Vec2 a = o.anchoredPosition();
        (p == "anchoredPosition.x" ? a.x : a.y) = v;
        o.setAnchoredPosition(a);
    } else if (p == "scale" || p == "scale.x" || p == "scale.y") {
        Vec3 s = o.localScale();
        if (p != "scale.y") s.x = v;
        if (p != "scale.x") s.y = v;
        o.setLocalScale(s);
    } else if (p == "rotation") {
        o.setLocalRotation(v);
    } else if (p.rfind("color.", 0) == 0) {
        if (Color* c = colorOf(o)) {
            // The last letter picks the channel, and anything but r, g or b means alpha.
            char ch = p.back();
            (ch == 'r' ? c->r : ch == 'g' ? c->g : ch == 'b' ? c->b : c->a) = v;
        }
    } else if (p == "size.x" || p == "size.y") {
        Vec2 s = o.sizeDelta();
        (p == "size.x" ? s.x : s.y) = v;
        o.setSizeDelta(s);
    }
}

float wrapTime(const AnimationClip& c, float t) {
    if (c.length <= 0) return 0;
    switch (c.wrap) {
        case AnimationClip::Wrap::Loop: return std::fmod(std::fmod(t, c.length) + c.length, c.length);
        case AnimationClip::Wrap::PingPong: {
            float m = std::fmod(std::fmod(t, 2 * c.length) + 2 * c.length, 2 * c.length);
            return m > c.length ? 2 * c.length - m : m;
        }
        default: return std::clamp(t, 0.0f, c.length);
    }
}
}  // namespace

void AnimationClip::sample(GameObject& root, float t, float poseTime) const {
    const float tt = wrapTime(*this, t), pose = wrapTime(*this, poseTime);
    for (auto& c : curves) {
        // A path that finds no object skips only its own curve.
        GameObject* target = c.path.empty() ? &root : root.find(c.path);
        const bool colour = c.property.rfind("color.", 0) == 0;
        if (target) applyProperty(*target, c.property, c.evaluate(colour ? tt : pose));
    }
}

// Normally returns t as it is. Under reduced motion it returns a fixed time instead: for a Once
// clip the end it runs towards (length, or 0 at negative speed), for the repeating kinds 0.
float restingPoseTime(const AnimationClip& clip, float t, float speed) {
    Engine* e = Engine::currentOrNull();
    if (!e || !e->reducedMotion()) return t;
    if (clip.wrap != AnimationClip::Wrap::Once) return 0;
    return speed < 0 ? 0 : clip.length;
}

namespace {
bool isAnimatedProperty(const std::string& p) {
    static const char* const known[] = {"position.x",
                                        "position.y",
                                        "anchoredPosition.x",
                                        "anchoredPosition.y",
                                        "scale",
                                        "scale.x",
                                        "scale.y",
                                        "rotation",
                                        "color.r",
                                        "color.g",
                                        "color.b",
                                        "color.a",
                                        "size.x",
                                        "size.y"};
    for (const char* k : known)
        if (p == k) return true;
    return false;
}

// Reads one curve; a bad key is reported and left out, the others stay.
std::optional<AnimationCurve> readCurve(const Json& cj, LoadContext& ctx) {
    if (!cj.is_object()) {
        typeError<AnimationCurve>(cj, ctx, "a curve {\"property\", \"keys\"}");
        return std::nullopt;
    }
    AnimationCurve c;
    // Errors are reported at ctx.where, which moves to each part in turn, so the curve's own place
    // is kept here and put back at the end.
    const std::string base = ctx.where;
    bool ok = true;
    auto text = [&](const char* key, std::string& out, bool required) {
        ctx.where = base + "." + key;
        auto it = cj.find(key);
        if (it == cj.end()) {
            if (required) ctx.error("missing");
            return !required;
        }
        if (it->is_string()) {
            out = it->get<std::string>();
            return true;
        }
        return typeError<std::string>(*it, ctx, "a string");
    };
    // The call stands before "&& ok" so that it runs even after a failure, and one load reports
    // the faults of both texts.
    ok = text("path", c.path, false) && ok;
    ok = text("property", c.property, true) && ok;
    if (ok && !isAnimatedProperty(c.property)) {
        ctx.error("unknown property '" + c.property + "'");
        ok = false;
    }
    ctx.where = base + ".keys";
    auto keys = cj.find("keys");
    if (keys == cj.end()) {
        ctx.error("missing");
        ok = false;
    } else if (!keys->is_array()) {
        typeError<AnimationCurve>(*keys, ctx, "an array of [time, value]");
        ok = false;
    } else {
        for (size_t i = 0; i < keys->size(); ++i) {
            const Json& k = (*keys)[i];
            std::optional<float> t, v;
            if (k.is_array() && k.size() == 2) t = numberAs<float>(k[0]), v = numberAs<float>(k[1]);
            if (!t || !v) {
                ctx.where = base + ".keys[" + std::to_string(i) + "]";
                typeError<AnimationCurve>(k, ctx, "[time, value]");
                continue;
            }
            // Compared with the last key that was accepted. Equal times pass, which is how a jump
            // is written; going back in time would break the search in evaluate.
            if (!c.keys.empty() && *t < c.keys.back().first) {
                ctx.where = base + ".keys[" + std::to_string(i) + "]";
                ctx.error("keys must come in time order");
                continue;
            }
            c.keys.emplace_back(*t, *v);
        }
    }
    ctx.where = base;
    if (!ok) return std::nullopt;
    return c;
}
}  // namespace

// Gives null only when j is not an object. Other faults are reported through ctx and the clip
// keeps the parts that could be read: an unknown wrap leaves the default, a bad curve is left out.
AnimationClipRef makeAnimationClip(const std::string& name, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        typeError<AnimationClip>(j, ctx, "an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (auto it = j.find("length"); it != j.end()) {
        ctx.where = "length";
        FieldTraits<float>::read(*it, clip->length, ctx);
    }
    if (auto it = j.find("wrap"); it != j.end()) {
        ctx.where = "wrap";
        std::string wrap = it->is_string() ? it->get<std::string>() : std::string();
        if (wrap == "loop") clip->wrap = AnimationClip::Wrap::Loop;
        else if (wrap == "pingpong") clip->wrap = AnimationClip::Wrap::PingPong;
        else if (wrap != "once") ctx.error("expected \"once\", \"loop\" or \"pingpong\", got " + it->dump());
    }
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) {
            ctx.where = "curves";
            typeError<AnimationClip>(*it, ctx, "an array of curves");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ctx.where = "curves[" + std::to_string(i) + "]";
                if (auto c = readCurve((*it)[i], ctx)) {
                    // The length only grows: a stated 1 with a last key at 1.5 becomes 1.5, while
                    // a stated 3 stays 3 and the last value is held until then. The check is
                    // needed because a curve may have lost its keys to errors.
                    if (!c->keys.empty()) clip->length = std::max(clip->length, c->keys.back().first);
                    clip->curves.push_back(std::move(*c));
                }
            }
        }
    }
    ctx.where.clear();
    return clip;
}

AnimationClipRef makeAnimationClip(const std::string& name, const Json& j) {
    LoadContext ctx(name);
    return makeAnimationClip(name, j, ctx);
}

AnimationClipRef loadAnimationClip(const std::string& name) {
    Engine& e = Engine::current();
    auto& cache = e.state<AssetCache<AnimationClipRef>>().entries(e);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = assetPath(name + ".json");
    std::ifstream in(path);
    AnimationClipRef clip;
    if (!in) {
        logError("missing animation clip '" + name + "'");
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, a syntax error gives a discarded value, which is tested
        // below.
        Json j = Json::parse(ss.str(), nullptr, false);
        LoadContext ctx(name + ".json");
        if (j.is_discarded()) ctx.error("not valid JSON");
        else clip = makeAnimationClip(name, j, ctx);
    }
    // A failed load is stored as null too, so a missing file is not read and logged again at each
    // request while the entry stays.
    cache[name] = clip;
    return clip;
}

bool FieldTraits<AnimationClipRef>::read(const Json& v, AnimationClipRef& out, LoadContext& ctx) {
    return readAssetName(v, out, ctx, "animation clip", loadAnimationClip);
}

// ---------------- Animation ----------------

void Animation::describe(TypeBuilder<Animation>& b) {
    b.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically);
    b.op("Play", static_cast<bool (Animation::*)()>(&Animation::Play)).op("Stop", &Animation::Stop);
}

// Adds a state for each clip whose name has none yet, with "clip" before "clips", so the first of
// two equal names wins. Lookups call it again, which picks up clips assigned after Awake.
void Animation::ensureStates() {
    auto add = [&](const AnimationClipRef& c) {
        if (!c) return;
        for (auto& s : states_)
            if (s.name == c->name) return;
        AnimationState s;
        s.name = c->name;
        s.clip = c;
        states_.push_back(s);
    };
    add(clip);
    for (auto& c : clips) add(c);
}

void Animation::Awake() { ensureStates(); }
void Animation::Start() {
    if (playAutomatically && clip) Play();
}

AnimationState* Animation::state(const std::string& name) {
    ensureStates();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState* Animation::defaultState() { return clip ? state(clip->name) : nullptr; }

bool Animation::Play() { return clip && Play(clip->name); }

// Disables the other states but leaves their times, drops the queue and applies the pose at once
// instead of at the next update. An unknown name returns false before anything playing or queued
// is touched.
bool Animation::Play(const std::string& name) {
    AnimationState* s = state(name);
    if (!s) return false;
    for (auto& o : states_)
        if (&o != s) o.enabled = false;
    queue_.clear();
    // A state that had run to its end starts over (backwards: from the end).
    if (s->speed >= 0 && s->time >= s->length() && s->clip->wrap == AnimationClip::Wrap::Once) s->time = 0;
    // Unlike the forward case above, this holds for the repeating kinds as well.
    if (s->speed < 0 && s->time <= 0) s->time = s->length();
    s->enabled = true;
    sampleState(*s);
    return true;
}

void Animation::PlayQueued(const std::string& name) {
    if (!isPlaying()) {
        // Play would go on from where a state was stopped midway, so the time is set to its
        // starting end first.
        if (auto* s = state(name)) s->time = s->speed < 0 ? s->length() : 0;
        Play(name);
    } else {
        queue_.push_back(name);
    }
}

void Animation::AddClip(AnimationClipRef c, const std::string& name) {
    if (!c) return;
    // Done first, so that a name already used by the clip fields has its state updated instead of
    // a second one added.
    ensureStates();
    for (auto& s : states_)
        if (s.name == name) {
            // Only the clip changes; the state keeps its time, speed and whether it is playing.
            s.clip = c;
            return;
        }
    AnimationState s;
    s.name = name;
    s.clip = std::move(c);
    states_.push_back(s);
}

// Rewinds the states without sampling them, so the object stays in the pose it last had.
void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
    queue_.clear();
}

void Animation::Sample() {
    for (auto& s : states_)
        if (s.enabled) sampleState(s);
}

void Animation::sampleState(const AnimationState& s) {
    s.clip->sample(*gameObject(), s.time, restingPoseTime(*s.clip, s.time, s.speed));
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s.enabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

// Moves the enabled states on by dt and, once none is left playing, starts the next queued name.
void Animation::advance(float dt) {
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        bool once = s.clip->wrap == AnimationClip::Wrap::Once;
        // The last condition keeps a state that stands at time 0 from ending when it has not
        // moved, as with dt or speed at 0.
        if (once && (s.time >= s.length() || s.time <= 0) && dt * s.speed != 0) {
            // At length 1, a time of 0.95 plus 0.1 is kept as 1. The end pose is written before
            // the state is disabled, because disabled states are not sampled.
            s.time = std::clamp(s.time, 0.0f, s.length());
            sampleState(s);
            s.enabled = false;
            continue;
        }
        sampleState(s);
    }
    // A looping state does not end by itself, so names queued behind it wait.
    if (!isPlaying() && !queue_.empty()) {
        std::string next = queue_.front();
        queue_.erase(queue_.begin());
        // Play empties queue_, so the names still waiting are copied here and put back after it.
        auto rest = queue_;
        if (auto* s = state(next)) s->time = s->speed < 0 ? s->length() : 0;
        Play(next);
        queue_ = rest;
    }
}

void Animation::Update() { advance(Time::deltaTime()); }

// Waiting names count as well, since advance is what starts them.
bool Animation::needsFrames() const { return (isPlaying() || !queue_.empty()) && engine().timeScale() > 0; }

// ---------------- Animator ----------------

void AnimatorState::describe(TypeBuilder<AnimatorState>& b) {
    b.field("name", &AnimatorState::name).field("clip", &AnimatorState::clip);
}

void Animator::describe(TypeBuilder<Animator>& b) {
    b.field("states", &Animator::states).field("defaultState", &Animator::defaultState);
    b.op("Play", &Animator::Play);
}

void Animator::Start() {
    // A Play that came before Start takes precedence over the default state.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

// Starts from time 0 even when the state is already current. A state without a clip is accepted
// and leaves nothing playing; an unknown name only logs a warning and the current state goes on.
void Animator::Play(const std::string& stateName) {
    for (auto& s : states)
        if (s.name == stateName) {
            current_ = stateName;
            playing_ = s.clip;
            time_ = 0;
            if (playing_) playing_->sample(*gameObject(), 0, restingPoseTime(*playing_, 0, 1));
            return;
        }
    logWarning("Animator on '" + gameObject()->name + "' has no state '" + stateName + "'");
}

// The time grows without limit and wrapTime folds it. A finished Once clip is still sampled at its
// end in each update, so it overwrites other changes to the properties it animates.
void Animator::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    playing_->sample(*gameObject(), time_, restingPoseTime(*playing_, time_, 1));
}

}  // namespace zw
