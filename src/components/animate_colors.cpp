#include "components/animate_colors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace Owlery {

namespace {
const zw::Registration<OWLAnimateColors> reg{"OWLAnimateColors"};

// Calls f with the colour of every target the object carries: text, sprite, image.
template <class F>
void forEachTarget(zw::GameObject& o, F&& f) {
    if (auto* text = o.getComponent<zw::TextMesh>()) f(text->color);
    if (auto* sprite = o.getComponent<zw::SpriteRenderer>()) f(sprite->color);
    if (auto* image = o.getComponent<zw::Image>()) f(image->color);
}
}  // namespace

void OWLAnimateColors::describe(zw::TypeBuilder<OWLAnimateColors>& b) {
    b.field("colorList", &OWLAnimateColors::colorList)
        .field("colorIndex", &OWLAnimateColors::colorIndex)
        .field("changeTime", &OWLAnimateColors::changeTime)
        .field("changeTimeCount", &OWLAnimateColors::changeTimeCount)
        .field("changeSpeed", &OWLAnimateColors::changeSpeed)
        .field("isPaused", &OWLAnimateColors::isPaused)
        .field("isLooping", &OWLAnimateColors::isLooping)
        .field("randomColor", &OWLAnimateColors::randomColor);
    b.op("SetColor", &OWLAnimateColors::SetColor).op("Pause", &OWLAnimateColors::Pause);
}

void OWLAnimateColors::Start() { SetColor(); }

void OWLAnimateColors::SetColor() {
    if (colorList.empty()) return;
    // The upper bound is excluded, so a list of three gives 0, 1 or 2.
    int index = randomColor ? zw::Random::range(0, int(colorList.size())) : 0;
    zw::Color c = colorList[size_t(index)];
    forEachTarget(*gameObject(), [&](zw::Color& target) { target = c; });
}

void OWLAnimateColors::Pause(bool pauseState) { isPaused = pauseState; }

void OWLAnimateColors::Update() {
    if (isPaused) {
        SetColor();
        lastStep_ = -1;  // unpaused, the first frame steps over its own length, as it did before the pause
        return;
    }
    if (colorList.empty()) return;
    const double now = engine().time();
    if (lastStep_ < 0) {
        lastStep_ = now;
        step(zw::Time::deltaTime(), zw::Time::deltaTime());
        return;
    }
    // Whole microseconds: a loop that slept through frames adds their time at once, and must see
    // the same step lengths as one that ran each of them.
    const double elapsed = std::round((now - lastStep_) * 1e6) / 1e6;
    if (elapsed < 1 / kStepsPerSecond - 1e-6) return;
    lastStep_ = now;
    step(float(elapsed), zw::Time::deltaTime());
}

double OWLAnimateColors::nextFrameIn() const {
    if (isPaused || colorList.empty()) return std::numeric_limits<double>::infinity();
    if (lastStep_ < 0) return 0;
    return std::max(0.0, lastStep_ + 1 / kStepsPerSecond - engine().time());
}

void OWLAnimateColors::step(float elapsed, float frame) {
    // A step plays the frames it stands for one by one, each as long as the frame that runs it:
    // stepped a few times a second, the colour goes through what it would with a step every
    // frame and shows it at each step. (A step over more than a few seconds is cut to 240 frames.)
    int frames = frame > 0 ? int(std::lround(elapsed / frame)) : 1;
    frames = std::clamp(frames, 1, 240);
    const float each = std::fabs(float(frames) * frame - elapsed) < 1e-4f ? frame : elapsed / float(frames);
    const int last = int(colorList.size()) - 1;
    for (int i = 0; i < frames; ++i) {
        if (changeTime > 0) {
            if (changeTimeCount <= 0) {
                changeTimeCount = changeTime;
                if (colorIndex < last) ++colorIndex;
                else if (isLooping) colorIndex = 0;
            } else {
                changeTimeCount -= each;
            }
        }
        if (colorIndex < 0 || colorIndex > last) return;  // an index set out of range in the scene
        const zw::Color goal = colorList[size_t(colorIndex)];
        const float t = changeSpeed * each;
        forEachTarget(*gameObject(), [&](zw::Color& target) { target = zw::lerp(target, goal, t); });
    }
}

}  // namespace Owlery
