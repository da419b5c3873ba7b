#pragma once
// The UI widgets' data model: graphics, labels, and what the player presses (buttons, sliders).
// Backends draw them; the pointer phase (ui_input.h) and the selection system
// (event_system.h) press them. The layout (layout.h) and the selection system come with this
// header, as every UI screen uses all three.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/sprite.h"

namespace zw {

// Anything drawn in a UI rectangle with a colour.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes pointer hits
    static void describe(TypeBuilder<Graphic>& b);
};

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 4 };

class Image : public Graphic {
public:
    SpriteRef sprite;
    Color materialColor{1, 1, 1, 1};  // tint applied on top of `color`
    int fillMethod = 0;               // FillMethod
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // rounded corners for sprite-less panels, in reference pixels
    // A background or a full-width panel: each side that lies on the safe area's edge is drawn on
    // to the screen's edge, under a notch or a home indicator (screen.h). Only its drawing grows.
    bool toScreenEdges = false;
    static void describe(TypeBuilder<Image>& b);
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    // "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight",
    // "lowerLeft", "lowerCenter", "lowerRight".
    std::string alignment = "middleCenter";
    bool bold = false;
    bool wrap = true;
    // Turned half a turn about its centre whenever its rotation would show it upside down (a
    // label on a turning wheel reads upright wherever it stops).
    bool keepUpright = false;
    static void describe(TypeBuilder<Text>& b);
};

// Something the player can select with keys or a gamepad and press.
class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted by state; defaults to the Graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.92f, 0.92f, 0.92f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // What a screen reader calls the widget (accessibility.h); empty: the texts shown on it.
    // A widget that shows only a picture, or whose texts say less than its job, is given one.
    std::string accessibleName;
    static void describe(TypeBuilder<Selectable>& b);

    void Awake() override;
    void OnDisable() override;
    void Select();
    bool IsInteractable() const;
    bool isSelected() const;
    // Visual state for renderers: pointer over and pointer held down.
    bool hovered = false;
    bool pressed = false;
    // The colour the target graphic is tinted with in the current state.
    Color stateColor() const;
    virtual void onSubmit() {}
    virtual void onMove(int /*dx*/, int /*dy*/, bool& handled) { handled = false; }
};

class Button : public Selectable {
public:
    UIEvent onClick;
    static void describe(TypeBuilder<Button>& b);
    void onSubmit() override;
    void Press() { onSubmit(); }
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    GameObject* fillRect = nullptr;    // stretched from the left to the value
    GameObject* handleRect = nullptr;  // placed at the value
    UIEvent onValueChanged;            // carries the new value (float)
    static void describe(TypeBuilder<Slider>& b);

    void Start() override;
    void SetValue(float v);  // clamps, rounds if whole numbers, notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    void onMove(int dx, int dy, bool& handled) override;
    void updateVisuals();
};

}  // namespace zw
