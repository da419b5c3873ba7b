/*
 * Binds an engine context to a backend and carries each frame through in a fixed order: input is
 * written before the game's updates read it, and its edges are cleared only after rendering.
 * Injected events and an overridden frame time wait in members until the next step uses them up.
 * Once a frame has ended the game, later calls return false without touching the engine or the
 * backend.
 */
#include "platform/main_loop.h"

#include "platform/ads/ad_overlay.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_input.h"

namespace zw {

MainLoop::MainLoop(Engine& engine, Backend& backend) : engine_(engine), backend_(backend) {
    engine_.setBackend(&backend_);
    engine_.setScreen(backend_.screen());  // a scene loaded before the first frame is laid out on it
    if (auto out = backend_.openAudio()) setAudioOutput(std::move(out));
    setSpeechAvailable(engine_, backend_.canSpeak());
}

MainLoop::~MainLoop() {
    // The engine may have been given another backend since, which must stay installed.
    if (engine_.backend() == &backend_) engine_.setBackend(nullptr);
}

bool MainLoop::step() {
    if (ended_) return false;
    // 1. clock
    FrameTime t = backend_.frameTime();
    // A negative value means no override, so a frame length of 0 can be asked for.
    if (nextFrameTime_ >= 0) t.frame = nextFrameTime_;
    nextFrameTime_ = -1;
    const float dt = t.frame;
    engine_.beginFrame(dt, t.still);
    // 2. input
    engine_.setScreen(backend_.screen());
    InputDevice::setTurned(engine_.screen().turnHint);
    bool open = backend_.pollEvents();
    // The list is emptied before the first event is applied, so each acts once and one injected
    // meanwhile waits for the next frame.
    for (const InputEvent& e : std::exchange(injected_, {})) applyInputEvent(e);
    InputDevice::advanceAxes(dt);
    if (Input::hidden() != soundPaused_) audioOutput().setPaused(soundPaused_ = Input::hidden());
    // 3. pointer
    if (AdOverlay::blocksPointer() || engine_.screen().turnHint) releasePointer(engine_);
    else processPointer(engine_);
    // 4. services
    engine_.frameHooks().run();
    // 5. to 9.
    engine_.runFixedSteps();
    engine_.runStarts();
    engine_.runUpdates();
    engine_.resumeSequences();
    engine_.runInvocations();
    engine_.runLateUpdates();
    // 10. and 11.
    engine_.finishDestroys();
    engine_.endFrame();
    // 12. render
    if (backend_.presentsFrames()) {
        layoutScene(engine_);
        if (backend_.present(engine_)) engine_.noteActivity();
    }
    // 13. end
    InputDevice::endFrame();
    if (!open || engine_.quitRequested()) {
        ended_ = true;
        backend_.quit();
        return false;
    }
    // 14. pacing
    double stillFor = 0;
    if (backend_.sleepsWhenStill() && InputDevice::atRest()) stillFor = engine_.stillFor();
    backend_.pace(stillFor);
    return true;
}

}  // namespace zw
