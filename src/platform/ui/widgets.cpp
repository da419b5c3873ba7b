/*
 * Describes the widgets' fields to the type system and implements how selectables, buttons and
 * sliders react. Input code sets the hovered and pressed flags, and the state colour is worked out
 * from them on request rather than stored. A press ends in the button's onSubmit. Slider changes,
 * whether from a drag or a key, pass through SetValue, which stores the value, moves the fill and
 * handle, and then notifies if the value changed.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numbers.h"
#include "platform/input/input.h"

namespace zw {

static const Registration<Graphic> regGraphic{"Graphic"};
static const Registration<Image> regImage{"Image"};
static const Registration<Text> regText{"Text"};
static const Registration<Selectable> regSelectable{"Selectable"};
static const Registration<Button> regButton{"Button"};
static const Registration<Slider> regSlider{"Slider"};

void Graphic::describe(TypeBuilder<Graphic>& b) {
    b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::describe(TypeBuilder<Image>& b) {
    b.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("materialColor", &Image::materialColor)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cornerRadius", &Image::cornerRadius)
        .field("toScreenEdges", &Image::toScreenEdges);
}

void Text::describe(TypeBuilder<Text>& b) {
    b.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("keepUpright", &Text::keepUpright);
}

// ---------------- Selectable / Button / Slider ----------------

void Selectable::describe(TypeBuilder<Selectable>& b) {
    b.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("accessibleName", &Selectable::accessibleName)
        .op("Select", &Selectable::Select);
}

void Selectable::Awake() {
    // A graphic set beforehand is kept; with none on the object either, the pointer stays null.
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

// The pointer step visits shown widgets only, so flags left set here would still be set when the
// widget is shown again.
void Selectable::OnDisable() { hovered = pressed = false; }

void Selectable::Select() {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

bool Selectable::isSelected() const {
    auto* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == gameObject();
}

Color Selectable::stateColor() const {
    // The first state that holds wins, so a widget both hovered and pressed gets pressedColor.
    if (!interactable) return disabledColor;
    if (pressed) return pressedColor;
    // The selection shows only to a player who steers by keys: to one who taps, the widget
    // selected for keys is not a pick.
    if (isSelected() && Input::navigatingByKeys()) return selectedColor;
    if (hovered) return highlightedColor;
    return normalColor;
}

void Button::describe(TypeBuilder<Button>& b) {
    b.base<Selectable>().field("onClick", &Button::onClick).op("Press", &Button::Press);
}

void Button::onSubmit() {
    // Pointer clicks and Press() arrive without this check, so it is what keeps a disabled button
    // from firing.
    if (IsInteractable()) onClick.Invoke();
}

void Slider::describe(TypeBuilder<Slider>& b) {
    b.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
}

// Brings the initial value into range and places the fill and handle to match, without telling
// listeners.
void Slider::Start() { SetValueWithoutNotify(value); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A reversed one works: from 10 to 0, the value 4
    // gives -6 / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its low bound first, hence the min and max for a reversed range.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value = v;
    updateVisuals();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    // Compares the stored result, not the argument: with whole numbers from 0 to 10 and value 3,
    // SetValue(3.4) rounds back to 3 and stays silent.
    if (value != old) onValueChanged.Invoke(value);
}

void Slider::onMove(int dx, int, bool& handled) {
    // Set before the interactable check, so a horizontal move counts as handled even when the
    // slider ignores it; a vertical one is left to the caller.
    handled = dx != 0;
    if (!handled || !IsInteractable()) return;
    // A tenth of the range, so 0 to 5 moves by 0.5 for each unit of dx.
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value + float(dx) * step);
}

void Slider::updateVisuals() {
    // Only the horizontal anchors change. Value 3 in 0 to 4 gives t = 0.75: the fill spans 0 to
    // 0.75, and both handle anchors sit at 0.75, so the handle moves without stretching.
    float t = normalizedValue();
    if (fillRect && fillRect->hasRect()) {
        auto& r = fillRect->rectData();
        r.anchorMin = {0, r.anchorMin.y};
        r.anchorMax = {t, r.anchorMax.y};
    }
    if (handleRect && handleRect->hasRect()) {
        auto& r = handleRect->rectData();
        r.anchorMin = {t, r.anchorMin.y};
        r.anchorMax = {t, r.anchorMax.y};
    }
}

}  // namespace zw
