#pragma once
// The player's own settings, beside the sound setting: larger text, reduced motion, a hand-off
// screen between players' turns and more time per question. Each is a float in the store under
// its own key, 1 for on and 0 (or absent) for off, so a player who never opens the settings
// plays exactly as before.
//
// PlayerSettings applies the two that the engine draws and animates with, in every scene: the
// engine adds it to a scene loaded by name that does not hold one. The quiz controller reads the
// other two when its scene starts. SettingToggle is one
// switch of the settings screen.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/task.h"

namespace Settings {

inline constexpr const char* kLargeText = "SettingLargeText";
inline constexpr const char* kReducedMotion = "SettingReducedMotion";
inline constexpr const char* kTurnHandOff = "SettingTurnHandOff";
inline constexpr const char* kMoreTime = "SettingMoreTime";

inline constexpr float kLargeTextScale = 1.25f;
inline constexpr float kMoreTimeFactor = 1.5f;

bool isOn(std::string_view key);
void setOn(std::string_view key, bool on);
// Text scale and reduced motion from the store into the engine.
void applyToEngine(zw::Engine& engine);

}  // namespace Settings

class PlayerSettings : public zw::Component {
public:
    static void describe(zw::TypeBuilder<PlayerSettings>& b) { b.inEveryScene("player settings"); }
    void Awake() override;
};

// A switch for one setting: shows 開 or 關 in its label and its badge's colour, and flips the
// stored value when its button calls Toggle.
class SettingToggle : public zw::Component {
public:
    std::string playerPref;
    zw::GameObject* stateLabel = nullptr;  // a text: 開 or 關
    zw::GameObject* stateBadge = nullptr;  // an image behind it, in onColor or offColor
    zw::Color onColor{0.16f, 0.65f, 0.38f, 1};
    zw::Color offColor{0.55f, 0.58f, 0.7f, 1};

    static void describe(zw::TypeBuilder<SettingToggle>& b);
    void Awake() override;
    void Toggle();
    bool isOn() const;

private:
    void show();
    void showToggled();
    zw::Task showOnceStored();
};

// The read-aloud setting's row: shown only where the platform has a voice to read with, which a
// browser may learn after the screen has opened.
class SpeechSettingRow : public zw::Component {
public:
    zw::GameObject* row = nullptr;
    static void describe(zw::TypeBuilder<SpeechSettingRow>& b);
    void Awake() override { Update(); }
    void Update() override;
};
