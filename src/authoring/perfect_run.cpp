/*
 * Plays a copy of the list once with the flawless picker under the quiz layout's rules and copies
 * the outcome into a PerfectRun.
 */
#include "authoring/perfect_run.h"

#include "authoring/round_play.h"

namespace authoring {

PerfectRun playFlawlessly(const std::vector<Owlery::Types::Question>& questions) {
    PerfectRun run;
    std::optional<LevelRules> rules = levelLayoutRules(nullptr);
    if (questions.empty() || !rules) return run;
    rules->questionLimit = 0;
    // A fixed seed, so that the same draws come on every run.
    std::mt19937_64 rng(1);
    Owlery::Round round;
    const GameResult game = playGame(round, copyOf(questions), *rules, flawlessPicker(), rng);
    run.played = true;
    run.score = game.earned;
    run.rightAnswers = game.rightAnswers;
    run.victory = game.ending == Owlery::RoundEnding::Victory;
    run.answerButtons = rules->answerButtons;
    return run;
}

}  // namespace authoring
