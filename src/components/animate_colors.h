#pragma once
// Eases an object's colour through a list of colours, changing the target every changeTime
// seconds of game time. It colours a world-space text, a sprite and an interface image,
// whichever of them the object carries.
//
// The colour moves in steps, kStepsPerSecond of them a second of game time (each frame, when
// frames are longer than that): it eases slowly enough that a frame at any moment looks as it
// would with a step every frame, while the loop sleeps between steps instead of drawing every frame.
#include <vector>

#include "platform/core/component.h"

namespace Owlery {

class OWLAnimateColors : public zw::Component {
public:
    std::vector<zw::Color> colorList;
    int colorIndex = 0;         // the entry now eased towards
    float changeTime = 1;       // 0 or less: the target never advances
    float changeTimeCount = 0;  // countdown to the next target change
    float changeSpeed = 1;      // easing rate per second
    bool isPaused = false;
    bool isLooping = true;
    bool randomColor = false;

    static void describe(zw::TypeBuilder<OWLAnimateColors>& b);

    void Start() override;
    void Update() override;
    static constexpr double kStepsPerSecond = 20;

    // Easing never rests for long (the target changes every changeTime), but it needs only the
    // frames of its steps. Paused, it only holds its colour.
    bool needsFrames() const override { return false; }
    double nextFrameIn() const override;
    // Applies the starting colour (entry 0, or a random entry) at once.
    void SetColor();
    void Pause(bool pauseState);

private:
    // One step over `elapsed` seconds of game time, in a frame `frame` long: for each frame it
    // stands for, the countdown to the next target, then the easing towards the target.
    void step(float elapsed, float frame);
    double lastStep_ = -1;  // the game time of the last step; negative: the next frame steps
};

}  // namespace Owlery
