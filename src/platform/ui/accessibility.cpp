/*
 * Turns the laid-out scene into a flat list of widgets, and holds the sentences waiting to be
 * announced or spoken. Each tree is computed afresh from the scene; what lasts between calls is
 * one AccessibilityState reached through the engine, with the title, the queues and their
 * histories. announce and speak add to a queue and its history together, while the take functions
 * empty the queue alone. Speech requested before setSpeechAvailable has been given true is
 * dropped, not held back for later.
 */
#include "platform/ui/accessibility.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widgets.h"

namespace zw {
namespace {

constexpr size_t kHistory = 64;

struct AccessibilityState {
    std::string title = kGameTitle;
    // Until setScreenTitle runs, the title reads as the game's name whatever the load count is,
    // since the default text is that name too.
    long long titleScene = -1;                       // the scene load the title was given in
    std::vector<std::string> announcements, speech;  // not yet taken
    std::vector<std::string> announced, spoken;      // the latest of each
    bool speechAvailable = false;
};

AccessibilityState& stateOf(Engine& e) { return e.state<AccessibilityState>(); }

// Drops the oldest entry before adding, so the 65th text leaves 64. Testing for equality is enough
// because the histories grow only here, one entry at a time.
void keep(std::vector<std::string>& history, const std::string& text) {
    if (history.size() == kHistory) history.erase(history.begin());
    history.push_back(text);
}

// Takes the first match in component order, disabled ones included, so callers that care test
// enabled() themselves.
template <class T>
T* declared(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = declaredAs<T>(c.get())) return t;
    return nullptr;
}

// The part of the screen the scroll views above the object let through.
Rect viewOf(const GameObject& o, Rect v) {
    for (GameObject* a = o.parent(); a; a = a->parent())
        if (declared<ScrollRect>(*a)) {
            const Rect r = a->worldRect();
            const float x0 = std::max(v.x, r.x), y0 = std::max(v.y, r.y);
            const float x1 = std::min(v.x + v.w, r.x + r.w), y1 = std::min(v.y + v.h, r.y + r.h);
            // Areas that do not overlap give a size of zero: spans 0 to 100 and 120 to 200 make x0
            // 120 and x1 100, so the width is 0, not -20. clampInto depends on this, as std::clamp
            // is undefined when the upper bound lies below the lower.
            v = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    return v;
}

Vec2 clampInto(Vec2 p, const Rect& r) { return {std::clamp(p.x, r.x, r.x + r.w), std::clamp(p.y, r.y, r.y + r.h)}; }

// Empty texts add no separator: "A", "" and "B" become "A，B".
void appendText(std::string& out, const std::string& text) {
    if (text.empty()) return;
    if (!out.empty()) out += "，";
    out += text;
}

}  // namespace

const AccessibleNode* AccessibilityTree::withLabel(const std::string& label) const {
    for (const AccessibleNode& n : nodes)
        if (n.label == label) return &n;
    return nullptr;
}

std::string shownTexts(const GameObject& o) {
    std::string out;
    std::function<void(const GameObject&)> visit = [&](const GameObject& x) {
        // Returning before the children are visited leaves out the whole branch, whereas a
        // disabled or fully transparent text below drops only itself.
        if (!x.activeSelf()) return;
        if (auto* t = declared<Text>(x); t && t->enabled() && t->color.a > 0) appendText(out, t->text);
        for (GameObject* c : x.children()) visit(*c);
    };
    visit(o);
    return out;
}

AccessibilityTree accessibilityTree(Engine& e) {
    AccessibilityTree tree;
    tree.title = screenTitle(e);
    const ScreenLayout& screen = e.screen();
    if (screen.turnHint) return tree;  // the hint to turn the phone covers the game
    // Has to come before any rectangle is read, as grids and scroll views may still move widgets.
    layoutScene(e);
    // The picture's top left corner on the screen (bars lie beside a picture of an unusual shape).
    const float left = (screen.metrics.width - screen.css(screen.screen.w)) / 2;
    const float top = (screen.metrics.height - screen.css(screen.screen.h)) / 2;
    const GameObject* selected = EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr;
    e.forEachObject(
        [&](GameObject& o) {
            if (!o.hasRect()) return;
            auto* s = declared<Selectable>(o);
            if (!s || !s->enabled()) return;
            const Rect r = o.worldRect();
            if (r.w <= 0 || r.h <= 0) return;
            // A widget scrolled out of its view stays in the tree (a screen reader reaches it by
            // swiping, and activating it scrolls it in); one under a screen drawn over it does not.
            const Rect view = viewOf(o, screen.screen);
            // The tap point is first pulled to the nearest spot in the view: with a view from y 0
            // to 100, a widget whose tap point is at -30 is tested at 0.
            if (coveredAt(e, o, clampInto(tapPoint(o), view))) return;
            AccessibleNode n;
            n.id = o.path();
            n.label = s->accessibleName.empty() ? shownTexts(o) : s->accessibleName;
            // World y grows upwards and CSS y downwards, so y is measured from the picture's top
            // edge to the widget's. At a scale of 1, with top 100, a picture from 0 to 600 and a
            // widget at y 500 of height 40, it is 100 + 600 - 500 - 40 = 160.
            n.rect = {left + screen.css(r.x - screen.screen.x),
                      top + screen.css(screen.screen.y + screen.screen.h - r.y - r.h), screen.css(r.w), screen.css(r.h)};
            n.disabled = !s->interactable;
            n.focused = &o == selected;
            if (auto* sl = declaredAs<Slider>(s)) {
                n.role = AccessibleNode::Role::Slider;
                n.value = sl->value;
                // A slider may run backwards; ends of 10 and 0 are reported as 0 to 10.
                n.minValue = std::min(sl->minValue, sl->maxValue);
                n.maxValue = std::max(sl->minValue, sl->maxValue);
                n.step = sl->wholeNumbers ? 1 : 0;
            }
            tree.nodes.push_back(std::move(n));
        },
        false);
    return tree;
}

void setScreenTitle(const std::string& title) {
    Engine& e = engine();
    AccessibilityState& s = stateOf(e);
    s.title = title;
    // Nothing resets the title on a scene load; it lapses because screenTitle compares this count
    // with the current one.
    s.titleScene = e.sceneLoadCount();
}

std::string screenTitle(Engine& e) {
    const AccessibilityState& s = stateOf(e);
    return s.titleScene == e.sceneLoadCount() ? s.title : std::string(kGameTitle);
}

void announce(const std::string& text) {
    if (text.empty()) return;
    AccessibilityState& s = stateOf(engine());
    s.announcements.push_back(text);
    keep(s.announced, text);
}

void speak(const std::string& text) {
    Engine& e = engine();
    AccessibilityState& s = stateOf(e);
    if (text.empty() || !s.speechAvailable || prefs().getFloat(kReadAloudPref, 0, StoredRange{0, 1, true}) != 1) return;
    s.speech.push_back(text);
    keep(s.spoken, text);
}

// Hands over the queue and leaves an empty one in the same step, so no sentence is delivered
// twice.
std::vector<std::string> takeAnnouncements(Engine& e) { return std::exchange(stateOf(e).announcements, {}); }
std::vector<std::string> takeSpeech(Engine& e) { return std::exchange(stateOf(e).speech, {}); }
const std::vector<std::string>& announcementHistory(Engine& e) { return stateOf(e).announced; }
const std::vector<std::string>& speechHistory(Engine& e) { return stateOf(e).spoken; }

void setSpeechAvailable(Engine& e, bool available) { stateOf(e).speechAvailable = available; }
bool speechAvailable(Engine& e) { return stateOf(e).speechAvailable; }

bool setAccessibleValue(Engine& e, const std::string& path, float value) {
    GameObject* o = e.find(path);
    auto* s = o ? declared<Slider>(*o) : nullptr;
    if (!s || !s->IsInteractable()) return false;
    s->SetValue(value);
    return true;
}

}  // namespace zw
