#pragma once
// The selection system of a scene, for keyboard and gamepad play. The one that woke or was
// enabled last answers EventSystem::current(); that choice is context state. The selected widget
// is held by a checked handle, so a destroyed one reads as none.
#include "platform/core/engine.h"

namespace zw {

// The scene's selection system: the selected widget, the configured first-selected widget,
// arrow-key navigation between interactable widgets, and submit clicking the selected one.
class EventSystem : public Component {
public:
    GameObject* firstSelectedGameObject = nullptr;
    float repeatDelay = 0.4f;
    float repeatRate = 0.12f;
    static void describe(TypeBuilder<EventSystem>& b);

    static EventSystem* current();
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* o);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    bool needsFrames() const override { return lastDx_ != 0 || lastDy_ != 0; }  // repeats while a key is held

private:
    ObjectHandle selected_;
    float repeatTimer_ = 0;
    int lastDx_ = 0, lastDy_ = 0;
    void navigate(int dx, int dy);
};

}  // namespace zw
