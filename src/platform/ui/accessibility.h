#pragma once
// What the screen shows, described for players who do not see it: the accessibility tree that a
// backend hands to the platform's assistive technology (the web page's layer of HTML over the
// canvas), the sentences the game announces, and the texts it reads aloud.
//
// The tree is derived from the scene as it is laid out: every shown widget that a pointer can
// reach (not clipped away by a scroll view, not under a screen drawn over it), with its label
// (the widget's accessible name, or else the texts shown on it), its state and its rectangle in
// CSS pixels from the screen's top left, so that exploring the screen by touch finds each widget
// where the eye does. The page title follows the screen. Announcements and speech are queued by
// the game and taken by the backend; every one is also kept in a short history that tests and the
// state dump read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zw {

class Engine;
class GameObject;

struct AccessibleNode {
    enum class Role { Button, Slider };
    Role role = Role::Button;
    std::string id;     // the object's path: what activating the node names
    std::string label;  // what a screen reader says for it
    Rect rect;          // CSS pixels, x to the right and y down from the screen's top left corner
    bool disabled = false;
    bool focused = false;                                   // the game's selection
    float value = 0, minValue = 0, maxValue = 1, step = 0;  // a slider's; step 0: any value
    friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};

struct AccessibilityTree {
    std::string title;                  // the page's title
    std::vector<AccessibleNode> nodes;  // in drawing order
    friend bool operator==(const AccessibilityTree&, const AccessibilityTree&) = default;
    // The node with this label, or null.
    const AccessibleNode* withLabel(const std::string& label) const;
};

// The tree of the scene shown now, laid out first.
AccessibilityTree accessibilityTree(Engine& e);

// The title the game gives the screen shown now; every scene load starts from the game's name.
void setScreenTitle(const std::string& title);
std::string screenTitle(Engine& e);
constexpr const char* kGameTitle = "ZW 問答";

// A sentence for the player, said politely (after what the screen reader is saying now).
void announce(const std::string& text);
// The texts shown below `o` (its own first), in drawing order, joined for one announcement.
std::string shownTexts(const GameObject& o);
// Reads a text aloud through the platform's speech, when the player has asked for it
// (`kReadAloudPref`) and the platform has a voice.
void speak(const std::string& text);
constexpr const char* kReadAloudPref = "SettingReadAloud";

// What the game has said since the backend last took it, and takes it.
std::vector<std::string> takeAnnouncements(Engine& e);
std::vector<std::string> takeSpeech(Engine& e);
// The last announcements and speech requests (the latest 64 of each), oldest first.
const std::vector<std::string>& announcementHistory(Engine& e);
const std::vector<std::string>& speechHistory(Engine& e);

// Whether this platform can read aloud (a backend with a voice says so); the setting is hidden
// where it cannot. The headless backend records what would be said and counts as one that can.
void setSpeechAvailable(Engine& e, bool available);
bool speechAvailable(Engine& e);

// The slider at that path takes the value, as if the player had dragged it there; false without one.
bool setAccessibleValue(Engine& e, const std::string& path, float value);

}  // namespace zw
