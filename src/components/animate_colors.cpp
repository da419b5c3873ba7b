/*
 * Moves the colours an object carries a step per frame towards the current list entry, while a
 * countdown moves on to the next entry. Start sets a colour outright through SetColor, and Update
 * then eases from whatever colour each target holds at that moment, so no starting colour is
 * stored. While paused, Update calls SetColor instead and leaves countdown and index where they
 * are.
 */
#include "components/animate_colors.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/widgets.h"
#include "platform/ui/world_renderers.h"

namespace Owlery {

namespace {
const zw::Registration<OWLAnimateColors> reg{"OWLAnimateColors"};

// Calls f with the colour of every target the object carries: text, sprite, image.
template <class F> void forEachTarget(zw::GameObject& o, F&& f) {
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
        return;
    }
    if (colorList.empty()) return;
    int last = int(colorList.size()) - 1;
    if (changeTime > 0) {
        // The countdown begins at 0, so with the default fields the first Update already moves
        // from entry 0 to entry 1. The frame that refills it subtracts nothing: with changeTime 1
        // and frames of 0.25 s, four frames count down and the fifth changes the target.
        if (changeTimeCount <= 0) {
            changeTimeCount = changeTime;
            if (colorIndex < last) ++colorIndex;
            else if (isLooping) colorIndex = 0;
        } else {
            changeTimeCount -= zw::Time::deltaTime();
        }
    }
    if (colorIndex < 0 || colorIndex > last) return;  // an index set out of range in the scene
    zw::Color goal = colorList[size_t(colorIndex)];
    // At changeSpeed 1 and a frame of 0.02 s, t is 0.02, so a target covers 2% of the distance
    // still left and slows as it gets near.
    float t = changeSpeed * zw::Time::deltaTime();
    forEachTarget(*gameObject(), [&](zw::Color& target) { target = zw::lerp(target, goal, t); });
}

}  // namespace Owlery
