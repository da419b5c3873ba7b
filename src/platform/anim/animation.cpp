#include "platform/anim/animation.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace zw {

static const Registration<Animation> regAnimation{"Animation"};
static const Registration<Animator> regAnimator{"Animator"};

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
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
Color* colorOf(GameObject& o) {
    if (auto* g = o.getComponent<Graphic>()) return &g->color;
    if (auto* r = o.getComponent<SpriteRenderer>()) return &r->color;
    if (auto* t = o.getComponent<TextMesh>()) return &t->color;
    return nullptr;
}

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

void AnimationClip::sample(GameObject& root, float t) const { sample(root, t, t); }

void AnimationClip::sample(GameObject& root, float t, float poseTime) const {
    const float tt = wrapTime(*this, t), pose = wrapTime(*this, poseTime);
    for (auto& c : curves) {
        GameObject* target = c.path.empty() ? &root : root.find(c.path);
        const bool colour = c.property.rfind("color.", 0) == 0;
        if (target) applyProperty(*target, c.property, c.evaluate(colour ? tt : pose));
    }
}

float restingPoseTime(const AnimationClip& clip, float t, float speed) {
    Engine* e = Engine::currentOrNull();
    if (!e || !e->reducedMotion()) return t;
    if (clip.wrap != AnimationClip::Wrap::Once) return 0;
    return speed < 0 ? 0 : clip.length;
}

AnimationClipRef makeAnimationClip(const std::string& name, const Json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> AnimationClipRef {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("length") && j["length"].is_number()) clip->length = j["length"].get<float>();
    std::string wrap = j.value("wrap", std::string("once"));
    clip->wrap = wrap == "loop" ? AnimationClip::Wrap::Loop
                 : wrap == "pingpong" ? AnimationClip::Wrap::PingPong
                                      : AnimationClip::Wrap::Once;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) return fail("\"curves\" must be an array");
        for (auto& cj : j["curves"]) {
            AnimationCurve c;
            if (!cj.is_object() || !cj.contains("property") || !cj.contains("keys") || !cj["keys"].is_array())
                return fail("a curve needs \"property\" and \"keys\"");
            c.path = cj.value("path", std::string());
            c.property = cj["property"].get<std::string>();
            for (auto& k : cj["keys"]) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                    return fail("a key is [time, value]");
                c.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
                clip->length = std::max(clip->length, k[0].get<float>());
            }
            clip->curves.push_back(std::move(c));
        }
    }
    return clip;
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
        Json j = Json::parse(ss.str(), nullptr, false);
        std::string err;
        clip = j.is_discarded() ? nullptr : makeAnimationClip(name, j, &err);
        if (!clip) logError(name + ".json: " + (j.is_discarded() ? std::string("not valid JSON") : err));
    }
    cache[name] = clip;
    return clip;
}

bool FieldTraits<AnimationClipRef>::read(const Json& v, AnimationClipRef& out, LoadContext& ctx) {
    return readAssetName(v, out, ctx, "animation clip", loadAnimationClip);
}

// ---------------- Animation ----------------

void Animation::describe(TypeBuilder<Animation>& b) {
    b.field("clip", &Animation::clip).field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically);
    b.op("Play", static_cast<bool (Animation::*)()>(&Animation::Play)).op("Stop", &Animation::Stop);
}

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

bool Animation::Play(const std::string& name) {
    AnimationState* s = state(name);
    if (!s) return false;
    for (auto& o : states_)
        if (&o != s) o.enabled = false;
    queue_.clear();
    // A state that had run to its end starts over (backwards: from the end).
    if (s->speed >= 0 && s->time >= s->length() && s->clip->wrap == AnimationClip::Wrap::Once) s->time = 0;
    if (s->speed < 0 && s->time <= 0) s->time = s->length();
    s->enabled = true;
    sampleState(*s);
    return true;
}

void Animation::PlayQueued(const std::string& name) {
    if (!isPlaying()) {
        if (auto* s = state(name)) s->time = s->speed < 0 ? s->length() : 0;
        Play(name);
    } else {
        queue_.push_back(name);
    }
}

void Animation::AddClip(AnimationClipRef c, const std::string& name) {
    if (!c) return;
    ensureStates();
    for (auto& s : states_)
        if (s.name == name) {
            s.clip = c;
            return;
        }
    AnimationState s;
    s.name = name;
    s.clip = std::move(c);
    states_.push_back(s);
}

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

void Animation::advance(float dt) {
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        bool once = s.clip->wrap == AnimationClip::Wrap::Once;
        if (once && (s.time >= s.length() || s.time <= 0) && dt * s.speed != 0) {
            s.time = std::clamp(s.time, 0.0f, s.length());
            sampleState(s);
            s.enabled = false;
            continue;
        }
        sampleState(s);
    }
    if (!isPlaying() && !queue_.empty()) {
        std::string next = queue_.front();
        queue_.erase(queue_.begin());
        auto rest = queue_;
        if (auto* s = state(next)) s->time = s->speed < 0 ? s->length() : 0;
        Play(next);
        queue_ = rest;
    }
}

void Animation::Update() { advance(Time::deltaTime()); }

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
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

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

void Animator::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    playing_->sample(*gameObject(), time_, restingPoseTime(*playing_, time_, 1));
}

}  // namespace zw
