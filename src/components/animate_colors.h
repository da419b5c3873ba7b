#pragma once
// Eases an object's colour through a list of colours, changing the target every changeTime
// seconds of game time. It colours a world-space text, a sprite and an interface image,
// whichever of them the object carries.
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
    // Easing never rests for long: the target changes every changeTime. Paused, it only holds its colour.
    bool needsFrames() const override { return !isPaused && !colorList.empty(); }
    // Applies the starting colour (entry 0, or a random entry) at once.
    void SetColor();
    void Pause(bool pauseState);
};

}  // namespace Owlery
