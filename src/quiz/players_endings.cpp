// Player slots, the lives check, and the two endings with the result screens and the high score.
#include <algorithm>

#include "components/controller_helpers.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"
#include "quiz/quiz_ui.h"

namespace Owlery {

// The round sets the players up; this then shows the result. Events are passed to showEnding()
// only after the rows and texts are up to date.
void OWLGameController::UpdatePlayers() {
    toRound();
    const RoundEvents ev = round_.setUpPlayers();
    fromRound();
    const int slots = players ? int(players->size()) : 0;

    if (playersObject) {
        // With 4 slots and 2 players, rows 0 and 1 show with score 0, and slots 2 and 3 are hidden
        // with score -1. The loop counter is the shared member `index`, so its value after the
        // loop is visible to other methods.
        for (index = 0; index < slots; ++index) {
            const bool active = index < numberOfPlayers;
            (*players)[size_t(index)].score = active ? 0.0f : -1.0f;
            if (zw::GameObject* row = playersObject->child(index)) row->setActive(active);
        }
    }

    if (slots == 0) {
        zw::logError("You cannot play the game without setting up at least one player in the Player Options list");
        return;
    }

    // numberOfPlayers must not exceed the number of slots, as this loop does not check it.
    for (index = numberOfPlayers - 1; index >= 0; --index) {
        Player& player = (*players)[size_t(index)];
        if (player.scoreText) setText(player.scoreText, zw::formatPoints(player.score));
        if (player.nameText) {
            if (auto* label = textOf(player.nameText)) {
                label->text = player.name;
                label->color = player.color;
            }
        }
    }
    showEnding(ev);

    // The return above for an empty list makes slot 0 valid here. A bar 120 wide with 3 lives
    // gives a livesBarWidth of 40; with 0 lives the old width stays, which avoids a division by
    // zero.
    Player& first = (*players)[0];
    // One width per life, so that a full set of lives fills the bar as laid out.
    if (first.livesBar && first.lives != 0) livesBarWidth = first.livesBar->gameObject()->sizeDelta().x / first.lives;
}

void OWLGameController::Updatelives() {
    toRound();
    const RoundEvents ev = round_.checkLives();
    fromRound();
    showEnding(ev);
}

void OWLGameController::fillScoreTexts(zw::GameObject* canvas) {
    const Player* player = currentPlayerRecord();
    const float score = player ? player->score : 0.0f;
    setChildText(canvas, "ScoreTexts/TextScore", "分數 " + zw::formatPoints(score));
    const std::string key = highScoreStoreKey();
    toRound();
    // The store is written only when the round reports a raised high score. fromRound() has to
    // follow before the line below reads highScore.
    if (round_.raiseHighScore(score)) zw::prefs().setFloat(key, round_.highScore);
    fromRound();
    setChildText(canvas, "ScoreTexts/TextHighScore", highScoreLine(highScore, zw::prefs().isKept(key)));
}

// The round is finished before the wait, so the game already counts as ended during the delay.
// Without a canvas there is neither text nor sound, but endOfGame() still runs.
zw::Task OWLGameController::GameOver(float delay) {
    toRound();
    round_.finish(RoundEnding::GameOver);
    fromRound();
    co_await zw::WaitSeconds(delay);
    if (gameOverCanvas) {
        setChildText(gameOverCanvas, "TextTitle", "遊戲結束");
        gameOverCanvas->setActive(true);
        fillScoreTexts(gameOverCanvas);
        playSound(soundGameOver);
    }
    endOfGame();
}

zw::Task OWLGameController::Victory(float delay) {
    toRound();
    round_.finish(RoundEnding::Victory);
    fromRound();
    co_await zw::WaitSeconds(delay);
    if (!victoryCanvas) {
        endOfGame();
        co_return;
    }
    setChildText(victoryCanvas, "TextTitle", "恭喜過關");
    victoryCanvas->setActive(true);
    // The score texts and the players table are each optional. The texts come first because they
    // read the current player, and the table then reorders the slots.
    if (victoryCanvas->find("ScoreTexts/TextScore") && victoryCanvas->find("ScoreTexts/TextHighScore"))
        fillScoreTexts(victoryCanvas);
    if (victoryCanvas->find("ScoreTexts/Players")) fillPlayersTable(victoryCanvas);
    // A game without a question limit (a list from the web) counts against its whole list.
    const int total = questionLimit > 0 || !questions ? questionLimit : int(questions->size());
    // With no limit, 20 questions and 15 right answers this shows "15/20"; with a limit of 10 the
    // second number is 10.
    if (victoryCanvas->find("ScoreTexts/TextProgress"))
        setChildText(victoryCanvas, "ScoreTexts/TextProgress", zw::formatInt(correctAnswers) + "/" + zw::formatInt(total));
    playSound(soundVictory);
    endOfGame();
}

void OWLGameController::fillPlayersTable(zw::GameObject* canvas) {
    setChildText(canvas, "TextTitle", "成績");
    zw::GameObject* table = canvas->find("ScoreTexts/Players");
    if (!players || players->empty()) return;
    // The slots themselves are put in the table's order, as the scores shown rank them.
    std::vector<Player>& slots = *players;
    std::vector<float> shown;
    for (const Player& p : slots) shown.push_back(p.score);
    const Ranking ranking = Round::rank(shown, numberOfPlayers);
    std::vector<Player> ranked;
    // Each record is moved out, so the order must name every slot exactly once: one left out would
    // be lost, and one named twice would arrive empty the second time.
    for (int slot : ranking.order) ranked.push_back(std::move(slots[size_t(slot)]));
    slots = std::move(ranked);

    const int active = std::min(numberOfPlayers, int(slots.size()));
    const int winners = ranking.winners;
    // From here `index` is a place in the ranking, no longer the player's original slot.
    for (index = 0; index < active; ++index) {
        zw::GameObject* row = table->child(index);
        if (!row) continue;
        // Icons are only switched off, so the scene has to start with them on.
        if (!ranking.isWinner(index, slots[size_t(index)].score))
            if (zw::GameObject* icon = row->find("WinnerIcon")) icon->setActive(false);
    }
    for (index = 0; index < active; ++index) {
        zw::GameObject* row = table->child(index);
        if (!row) continue;
        const Player& p = slots[size_t(index)];
        if (auto* label = textOf(row)) {
            label->text = p.name;
            label->color = p.color;
        }
        if (row->childCount() > 0) setText(row->child(0), zw::formatPoints(p.score));
    }
    for (int i = numberOfPlayers; i < int(slots.size()); ++i)
        if (zw::GameObject* row = table->child(i)) row->setActive(false);

    std::string sentence;
    // A draw lists the winners from the last place up to the first: with A, B and C ranked in that
    // order it reads "C, B, and A".
    if (winners == 1) {
        sentence = slots[0].name + " wins with " + zw::formatPoints(slots[0].score) + " points!";
    } else {
        sentence = "It's a draw between ";
        for (int i = winners - 1; i >= 1; --i) sentence += slots[size_t(i)].name + ", ";
        sentence += "and " + slots[0].name + ", each with " + zw::formatPoints(slots[0].score) + " points!";
    }
    setChildText(canvas, "TextResult", sentence);
}

}  // namespace Owlery
