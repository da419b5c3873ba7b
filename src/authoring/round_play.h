#pragma once
// Question lists played by the round model alone, with no scene: the rules of the quiz level
// layout, the players who pick without reading (by a named rule), and one game of one player
// who taps options in a given order at once (so that only a question whose options are all
// tried can run out of time).
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "quiz/round.h"

namespace authoring {

// The settings of the quiz controller that decide a game, with the controller's defaults.
struct LevelRules {
    Owlery::RoundRules round;
    int questionsPerGroup = 2;
    int questionLimit = 0;
    int answerButtons = 0;  // answer buttons of the layout; 0: every answer shows
};

// The rules of a scene or prefab: the fields of its first OWLGameController over the defaults.
// Null with `why` when it has none, or a field of the wrong type.
std::optional<LevelRules> rulesOfLayout(const zw::Json& layout, std::string* why);
// The rules of the quiz level layout that every level plays with (prefabs/QuizLevel.json below
// the asset folder), or of the scene or prefab file `path` when it is given.
std::optional<LevelRules> levelLayoutRules(std::string* why, const std::string& path = "");
// Sets one rule by its controller field name from a JSON value ("3", "0.25", "false").
bool setRule(LevelRules& rules, const std::string& name, const std::string& value, std::string* why);
zw::Json rulesJson(const LevelRules& rules);

// The order in which a player taps the options shown (positions 0 .. shown - 1) of the question
// the round asks.
using Picker = std::function<void(const Owlery::Round& round, int shown, std::mt19937_64& rng, std::vector<int>& order)>;

// A player who picks without reading: "longest", "shortest" (by characters), "question" (most
// distinct characters shared with the question), "central" (most characters shared with the
// other options in all), "odd" (fewest such), "largest", "smallest" (by the number the option
// holds; options without one come after), or "A+B" (A, ties by B, and so on). Ties left over
// are broken at random. Null with `why` for an unknown name. A picker keeps what it worked out
// for each question of the list it plays: use one per list.
std::optional<Picker> blindPicker(const std::string& rule, std::string* why);
// A player who knows the answers: the right ones first, then the others as shown.
Picker flawlessPicker();

// The number an option's text holds (its first number, in ASCII or full-width digits, with an
// optional sign and decimal part), if any.
std::optional<double> numberIn(const std::string& text);

struct GameResult {
    float earned = 0;  // the score earned
    float shown = 0;   // the score the end screen shows and stores
    int rightAnswers = 0;
    Owlery::RoundEnding ending = Owlery::RoundEnding::None;
};

// One game of one player on `list` (which the game reorders, as a game does). Games on one list
// share a round, so that a picker knows the list's questions from game to game.
GameResult playGame(Owlery::Round& round, const Owlery::Round::QuestionList& list, const LevelRules& rules,
                    const Picker& pick, std::mt19937_64& rng);

// A copy of a list with answer lists of its own.
Owlery::Round::QuestionList copyOf(const std::vector<Owlery::Types::Question>& questions);

}  // namespace authoring
