/*
 * Steps a clip by hand from the real-time clock. PlayAnimation rewinds and sets isAnimating; each
 * Update then poses the object at animationTime and adds the real time since the last step, until
 * the end is reached. Awake has to run first, because it finds the player that the other methods
 * pose. The pose comes from the state named after introAnimation, but the length from the player's
 * default state.
 */
#include "components/animate_ui.h"

namespace {
const zw::Registration<OWLAnimateUI> reg{"OWLAnimateUI"};

float realNow() { return float(zw::Time::realtimeSinceStartup()); }
}  // namespace

void OWLAnimateUI::describe(zw::TypeBuilder<OWLAnimateUI>& b) {
    b.field("currentTime", &OWLAnimateUI::currentTime)
        .field("previousTime", &OWLAnimateUI::previousTime)
        .field("deltaTime", &OWLAnimateUI::deltaTime)
        .field("introAnimation", &OWLAnimateUI::introAnimation)
        .field("animationObject", &OWLAnimateUI::animationObject)
        .field("animationTime", &OWLAnimateUI::animationTime)
        .field("isAnimating", &OWLAnimateUI::isAnimating)
        .field("playOnEnabled", &OWLAnimateUI::playOnEnabled);
    b.op("PlayAnimation", &OWLAnimateUI::PlayAnimation);
}

void OWLAnimateUI::Awake() {
    currentTime = previousTime = realNow();
    animationObject = gameObject()->getComponent<zw::Animation>();
}

void OWLAnimateUI::OnEnable() {
    if (playOnEnabled) PlayAnimation();
}

void OWLAnimateUI::PlayAnimation() {
    if (!introAnimation) return;
    animationTime = 0;
    // The clock is reset here too, or the first step would include all the time since the last
    // one.
    currentTime = previousTime = realNow();
    isAnimating = true;
    if (animationObject) {
        if (zw::AnimationState* state = animationObject->defaultState()) state->time = 0;
        animationObject->Play();
    }
}

void OWLAnimateUI::showAt(zw::AnimationState& state, float position) {
    state.time = position;
    // The player's own scaled stepping may have ended the state early; the intro keeps it on.
    state.enabled = true;
    animationObject->Sample();
}

void OWLAnimateUI::Update() {
    if (!introAnimation || !isAnimating) return;
    float now = realNow();
    deltaTime = now - previousTime;
    currentTime = previousTime = now;

    zw::AnimationState* state = animationObject ? animationObject->state(introAnimation->name) : nullptr;
    zw::AnimationState* main = animationObject ? animationObject->defaultState() : nullptr;
    if (!state || !main) return;

    // The position is shown before it advances, so the first Update after PlayAnimation shows
    // position 0.
    showAt(*state, animationTime);
    animationTime += deltaTime;
    float end = main->length();
    if (animationTime >= end) {
        // The last step usually overshoots: from 0.98 with a step of 0.05 and a length of 1,
        // animationTime becomes 1.03. Showing the exact end leaves the object in its final pose.
        showAt(*state, end);
        isAnimating = false;
    }
}
