#pragma once
// The selection keeper: when its panel opens it gives a chosen widget the keyboard and gamepad
// selection, optionally re-selects it whenever the selection is lost, and can hand the
// selection back to the widget that had it before.
#include "platform/core/component.h"

class SelectButtonBase : public zw::Component {
public:
    zw::GameObject* selectedButton = nullptr;
    zw::GameObject* previousButton = nullptr;  // selected when this keeper was last enabled
    bool forceSelect = false;

    static void describe(zw::TypeBuilder<SelectButtonBase>& b);

    void OnEnable() override;
    void Update() override;
    // Acts in the frame after the selection went (a frame in which something happened).
    bool needsFrames() const override { return false; }
    void RevertSelection();
};

namespace Owlery {
class OWLSelectButton : public SelectButtonBase {
public:
    static void describe(zw::TypeBuilder<OWLSelectButton>& b) { b.base<SelectButtonBase>(); }
};
}  // namespace Owlery

namespace Elkwood {
class ELKSelectButton : public SelectButtonBase {
public:
    static void describe(zw::TypeBuilder<ELKSelectButton>& b) { b.base<SelectButtonBase>(); }
};
}  // namespace Elkwood
