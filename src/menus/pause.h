#pragma once
// Stops and resumes game time through the global time scale.
#include "platform/core/component.h"

namespace Owlery {

class OWLPause : public zw::Component {
public:
    float prevTimeScale = 1;  // restored by Resume
    bool pauseOnStart = true;

    static void describe(zw::TypeBuilder<OWLPause>& b);

    void Start() override;
    // Remembers the time scale as it is now (even 0) and freezes the game.
    void Pause();
    void Resume();
};

}  // namespace Owlery
