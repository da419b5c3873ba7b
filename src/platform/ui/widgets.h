#pragma once
// The UI widgets' data model. Backends draw them; the UI input step (ui_input.h) clicks them.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/event.h"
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
    int fillMethod = 0;                // FillMethod
    float fillAmount = 1;
    int fillOrigin = 0;                // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;            // rounded corners for sprite-less panels, in reference pixels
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
    void SetValue(float v);               // clamps, rounds if whole numbers, notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    void onMove(int dx, int dy, bool& handled) override;
    void updateVisuals();
};

// Lays out the shown children in sibling order in a grid of fixed cells.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int constraint = 0;        // 0 flexible, 1 fixed column count, 2 fixed row count
    int constraintCount = 2;
    int startAxis = 0;         // 0 horizontal (fill rows first), 1 vertical
    // Where the block of cells sits: "upperLeft", "upperCenter", "middleCenter", ...
    std::string childAlignment = "upperLeft";
    bool fitHeight = false;    // grow the rectangle's height to the content (for scroll content)
    static void describe(TypeBuilder<GridLayoutGroup>& b);
    void layout();
};

// Lays out every GridLayoutGroup of the scene; run after the per-frame steps and before drawing.
void layoutScene(Engine& e);

// Clips its content to its rectangle and scrolls it by drag, wheel and selection.
class ScrollRect : public Component {
public:
    GameObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;
    static void describe(TypeBuilder<ScrollRect>& b);
    void scrollBy(Vec2 delta);           // in reference pixels; clamped to the content
    void scrollIntoView(GameObject* o);  // keeps a selected widget visible
    void clamp();
};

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

private:
    ObjectHandle selected_;
    float repeatTimer_ = 0;
    int lastDx_ = 0, lastDy_ = 0;
    void navigate(int dx, int dy);
};

}  // namespace zw
