#pragma once
// The score that a flawless single player reaches with a question list, played by the round
// model with the rules of the quiz level layout (its question limit lifted): a right answer
// is tapped as soon as each question shows. A question whose right answers are all missing
// from the buttons is lost as a player would lose it (wrong answers, then the clock).
#include <vector>

#include "quiz/quiz_types.h"

namespace authoring {

struct PerfectRun {
    bool played = false;    // false: the list is empty, or the quiz layout could not be read
    float score = 0;        // the player's earned score when the game ended
    int rightAnswers = 0;   // questions answered right
    bool victory = false;   // the game ended in a victory (else in a game over)
    int answerButtons = 0;  // answer buttons of the quiz layout
};

// Plays a copy of `questions`: the list itself is left as it is.
PerfectRun playFlawlessly(const std::vector<Owlery::Types::Question>& questions);

}  // namespace authoring
