/*
 * Carries the player's switches from the preference store into the engine and onto the settings
 * screen. A press runs Toggle, which writes the flipped value, and the engine's text scale and
 * motion as well as the switch's label and badge are refreshed through showToggled after that
 * write. No component here keeps a copy of a setting, so whatever is drawn or applied is read back
 * from the store.
 */
#include "components/player_settings.h"

#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/store/store_wait.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/widgets.h"

namespace {
const zw::Registration<PlayerSettings> regSettings{"PlayerSettings"};
const zw::Registration<SettingToggle> regToggle{"SettingToggle"};
const zw::Registration<SpeechSettingRow> regSpeechRow{"SpeechSettingRow"};
}  // namespace

namespace Settings {

// A switch is stored as 1 (on) or 0 (off); anything else reads as off.
bool isOn(std::string_view key) { return zw::prefs().getFloat(key, 0, zw::StoredRange{0, 1, true}) == 1.0f; }

void setOn(std::string_view key, bool on) { zw::prefs().setFloat(key, on ? 1.0f : 0.0f); }

void applyToEngine(zw::Engine& engine) {
    // Both values are set on every call, whether on or off, so switching larger text off brings
    // the scale from 1.25 back to 1 instead of leaving the last one in place.
    engine.setTextScale(isOn(kLargeText) ? kLargeTextScale : 1.0f);
    engine.setReducedMotion(isOn(kReducedMotion));
}

}  // namespace Settings

void PlayerSettings::Awake() { Settings::applyToEngine(engine()); }

void SettingToggle::describe(zw::TypeBuilder<SettingToggle>& b) {
    b.field("playerPref", &SettingToggle::playerPref)
        .field("stateLabel", &SettingToggle::stateLabel)
        .field("stateBadge", &SettingToggle::stateBadge)
        .field("onColor", &SettingToggle::onColor)
        .field("offColor", &SettingToggle::offColor);
    b.op("Toggle", &SettingToggle::Toggle);
}

// A switch with no key set counts as off without asking the store; Toggle ignores a press on it
// for the same reason.
bool SettingToggle::isOn() const { return !playerPref.empty() && Settings::isOn(playerPref); }

void SettingToggle::Awake() { show(); }

// A press that comes while an earlier one is still waiting drops that wait, so only the wait for
// the newest write goes on to refresh the switch.
void SettingToggle::Toggle() {
    if (playerPref.empty()) return;
    Settings::setOn(playerPref, !isOn());
    // The switch shows the new setting once the store has kept it (at once with a file store).
    StopAllCoroutines();
    // Asks about the write setOn has just made, so no other write to the store may come between
    // the two.
    if (zw::prefs().isCommitted(zw::prefs().lastWrite())) showToggled();
    else StartCoroutine(showOnceStored());
}

zw::Task SettingToggle::showOnceStored() {
    // The new value isn't carried across the wait: showToggled reads the store again afterwards
    // and shows what it then holds.
    co_await zw::WaitUntilStored(zw::kStoreWaitSeconds);
    showToggled();
}

void SettingToggle::showToggled() {
    // Larger text and reduced motion show on this very screen.
    Settings::applyToEngine(engine());
    show();
}

void SettingToggle::show() {
    const bool on = isOn();
    // Label and badge are independent: a missing object, or one without the needed component, is
    // skipped and the other is still updated.
    if (auto* label = stateLabel ? stateLabel->getComponent<zw::Text>() : nullptr) label->text = on ? "開" : "關";
    if (auto* badge = stateBadge ? stateBadge->getComponent<zw::Image>() : nullptr) badge->color = on ? onColor : offColor;
}

void SpeechSettingRow::describe(zw::TypeBuilder<SpeechSettingRow>& b) { b.field("row", &SpeechSettingRow::row); }

void SpeechSettingRow::Update() {
    const bool shown = zw::speechAvailable(engine());
    // This is asked on every Update, so the comparison keeps setActive for a real change.
    if (row && row->activeSelf() != shown) row->setActive(shown);
}
