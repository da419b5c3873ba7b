#pragma once
// Plays an object's intro animation by stepping it in real time, so the intro finishes even
// while the game's time scale is 0 (a pause panel opening over a frozen game).
#include "platform/anim/animation.h"

class OWLAnimateUI : public zw::Component {
public:
    float currentTime = 0;   // real time at the last step
    float previousTime = 0;  // real time at the step before
    float deltaTime = 0;     // real time between the last two steps
    zw::AnimationClipRef introAnimation;
    zw::Animation* animationObject = nullptr;  // the object's own animation player, found at wake-up
    float animationTime = 0;                   // position reached in the intro
    bool isAnimating = false;
    bool playOnEnabled = true;

    static void describe(zw::TypeBuilder<OWLAnimateUI>& b);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    bool needsFrames() const override { return isAnimating && introAnimation; }
    // Restarts the intro from position 0.
    void PlayAnimation();

private:
    // Shows the intro at `position` at once.
    void showAt(zw::AnimationState& state, float position);
};
