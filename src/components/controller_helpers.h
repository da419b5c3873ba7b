#pragma once
// What the quiz and the matching controller share: the in-place shuffle of a shared list, the
// store key of a scene's high score and its line on the end screens, the timer display found at "TimerIcon", and sounds played
// once on a sound source.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/field_traits.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

// One forward Fisher-Yates pass over the list itself, so every holder of the list sees the new
// order. The position is kept in `index`, the controller's loop counter; each position draws
// one random integer from [position, length). `moves`, when given and as long as the list, is
// permuted alongside (given the positions 0, 1, ..., it says where each item came from).
template <class T>
zw::ListRef<T> shuffleInPlace(zw::ListRef<T> list, int& index, std::vector<int>* moves = nullptr) {
    if (!list) return list;
    std::vector<T>& v = *list;
    const int n = int(v.size());
    if (moves && moves->size() != v.size()) moves = nullptr;
    for (index = 0; index < n; ++index) {
        const int j = zw::Random::range(index, n);
        if (j == index) continue;
        std::swap(v[size_t(index)], v[size_t(j)]);
        if (moves) std::swap((*moves)[size_t(index)], (*moves)[size_t(j)]);
    }
    return list;
}

// Shows or hides the child `name` of `parent` when both are there: the marks (✓, ✗) that answer
// buttons, review rows and cards draw over their faces.
void showChild(zw::GameObject* parent, const char* name, bool on);

// The store key of a scene's best score: the name followed by "HighScore" ("ZW_Game7HighScore").
std::string highScoreKey(std::string_view sceneName);
// The most points a game can reach, with room to spare: the largest list the reader takes holds
// at most about two million questions, of at most 2^31 points each (2^52 in all).
inline constexpr float kMaxScore = 9007199254740992.0f;  // 2^53
// A best score as the game can have stored it: from 0 up to kMaxScore.
inline constexpr zw::StoredRange kHighScoreRange{0, kMaxScore};
// The best score stored under `key`; 0 when absent or not one the game can have stored.
float readHighScore(std::string_view key);
// One frame of a score counting up toward `target`: lerp(shown, target, t) rounded up to a whole
// number. The step is worked out exactly and rounded up to a float at or above it, so that the
// count reaches its target at any size; a float step of its own would stall short of a large
// score, where floats lie further apart than what is left to count.
float countUp(float shown, float target, float t);
// The end screens' best-score line. A score that the store could not keep says so, since the
// player would otherwise find it gone at the next start.
std::string highScoreLine(float highScore, bool kept);

// The timer display: the object at "TimerIcon" and, if it exists, the fill bar "TimerIcon/Bar"
// and the seconds label "TimerIcon/Text". What is not found is left as it was.
void findTimerDisplay(zw::GameObject*& icon, zw::Image*& bar, zw::Text*& seconds);
// The bar's fill for the time left of a limit: between empty and full, empty without a limit.
float timerFill(float timeLeft, float limit);
// The seconds label: the time left rounded to the nearest whole second, halves to even.
std::string timerSeconds(float timeLeft);
// The timer icon's own animation, played when the time is up.
void playTimeUpAnimation(zw::GameObject* icon);

// Plays `clip` once over whatever the object's sound source plays; nothing without either.
void playOneShot(zw::GameObject* source, const zw::AudioClipRef& clip);
