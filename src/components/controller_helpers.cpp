/*
 * Stateless helpers for scene objects, scores and the timer display. Those that act on a component
 * first check that its object and the component are there, and otherwise quietly do nothing.
 */
#include "components/controller_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/numbers.h"

void showChild(zw::GameObject* parent, const char* name, bool on) {
    if (zw::GameObject* child = parent && !parent->destroyed() ? parent->find(name) : nullptr) child->setActive(on);
}

std::string highScoreKey(std::string_view sceneName) { return std::string(sceneName) + "HighScore"; }

float countUp(float shown, float target, float t) {
    // From 0 toward 10 with t 0.25 this gives 2.5, so 3. Clamping t keeps a long frame from
    // overshooting the target.
    const double exact = std::ceil(double(shown) + (double(target) - double(shown)) * std::clamp(double(t), 0.0, 1.0));
    float up = float(exact);
    // The cast can round down: 16777217 becomes 16777216, and a count already standing there would
    // never move, so it steps up to 16777218.
    if (double(up) < exact) up = std::nextafter(up, std::numeric_limits<float>::infinity());
    return up;
}

float readHighScore(std::string_view key) { return zw::prefs().getFloat(key, 0, kHighScoreRange); }

std::string highScoreLine(float highScore, bool kept) {
    return "最高得分 " + zw::formatPoints(highScore) + (kept ? "" : "（無法儲存）");
}

void findTimerDisplay(zw::GameObject*& icon, zw::Image*& bar, zw::Text*& seconds) {
    zw::Engine& e = zw::engine();
    zw::GameObject* found = e.find("TimerIcon");
    // Without the icon, all three references stay untouched, even if they were set earlier.
    if (!found) return;
    icon = found;
    if (zw::GameObject* o = e.find("TimerIcon/Bar")) bar = o->getComponent<zw::Image>();
    if (zw::GameObject* o = e.find("TimerIcon/Text")) seconds = o->getComponent<zw::Text>();
}

// The limit is tested before dividing. 5 seconds left of 20 give 0.25; a negative time left gives
// 0.
float timerFill(float timeLeft, float limit) { return limit > 0 ? std::clamp(timeLeft / limit, 0.0f, 1.0f) : 0.0f; }

std::string timerSeconds(float timeLeft) { return zw::formatInt(zw::roundToInt(timeLeft)); }

void playTimeUpAnimation(zw::GameObject* icon) {
    if (auto* anim = icon ? icon->getComponent<zw::Animation>() : nullptr) anim->Play();
}

void playOneShot(zw::GameObject* source, const zw::AudioClipRef& clip) {
    if (!source || !clip) return;
    if (auto* s = source->getComponent<zw::AudioSource>()) s->PlayOneShot(clip);
}
