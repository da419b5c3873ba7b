// A level played in a window that sleeps while nothing moves looks, frame by frame, as it does
// in a loop that runs every frame: right, wrong and timed-out answers, the follow-up's continue
// button, the next question after it, the ending. The window sleeps through the still stretches
// (a follow-up read at leisure, the ending's screen) and wakes for the frame in which the next
// thing is due. Each case is a short game of its own, so that the cases run side by side.
#include "support/simulated_window.h"

#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"

using Owlery::OWLGameController;
using namespace zwtest;

namespace {

// How the player answers one question: right a second after it opens; wrong, then right two
// seconds later; or not at all, until its time runs out.
enum class Move { Right, WrongThenRight, RunsOut };

struct SleepCase {
    const char* name;
    std::vector<Move> moves;  // one per question; the game ends after the last
    float timeFactor;         // shortens a question's time, so that running out takes a few seconds
};

// The ending's screen is watched this long once the game is over.
constexpr long long kEndingFrames = 60 * 4;

void load(zw::Engine& e, const SleepCase& sc) {
    zw::setAds(std::make_unique<zw::RecordingAds>());
    zw::setPrefs(nullptr);
    zw::setAudioOutput(nullptr);
    e.overrides = {{"", "OWLGameController", "questionLimit", int(sc.moves.size())},
                   {"", "OWLGameController", "timeFactor", sc.timeFactor}};
    e.loadScene("ZW_Game1");
}

OWLGameController* controller(zw::Engine& e) {
    zw::GameObject* gc = e.find("GameController");
    return gc ? gc->getComponent<OWLGameController>() : nullptr;
}

// Plays the moves in a loop that runs every frame, writing the taps into `input`; a follow-up is
// read for three seconds before its continue button. Runs until the ending has been on screen
// for kEndingFrames.
Seen playWithoutSleeping(const SleepCase& sc, Schedule& input) {
    WindowRun run(false, input);
    load(run.engine(), sc);
    size_t asked = 0;
    long long openedAt = -1, continueAt = -1, overAt = -1;
    bool continued = false;
    auto tapAnswer = [&](OWLGameController& c, bool right) {
        const auto& answers = *(*c.questions)[size_t(c.currentQuestion)].answers;
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i].isCorrect == right) {
                EXPECT_TRUE(run.tap("Canvas/Answer" + std::to_string(i)));
                return;
            }
    };
    auto after = [&] {
        OWLGameController* c = controller(run.engine());
        const long long now = run.window().frame();
        if (now == 30) {
            EXPECT_TRUE(run.tap("StartScreen/ButtonStart"));
        }
        if (!c) return;
        if (c->isGameOver) {
            if (overAt < 0) overAt = now;
            return;
        }
        if (c->askingQuestion && c->timerRunning && asked < sc.moves.size()) {
            if (openedAt < 0) openedAt = now;
            const Move move = sc.moves[asked];
            if (now == openedAt + 60 && move != Move::RunsOut) tapAnswer(*c, move == Move::Right);
            if (now == openedAt + 180 && move == Move::WrongThenRight) tapAnswer(*c, true);
        } else if (openedAt >= 0) {
            openedAt = -1;
            ++asked;
        }
        zw::GameObject* next = run.engine().find("Canvas/QuestionPanel/ButtonContinue");
        if (next && continueAt < 0) continueAt = now + 180;
        if (next && now == continueAt) {
            EXPECT_TRUE(run.tap("Canvas/QuestionPanel/ButtonContinue"));
            continued = true;
        }
        if (!next) continueAt = -1;
    };
    // Two minutes of play at most: a game that never ends fails below.
    while (run.window().frame() < 60 * 120 && (overAt < 0 || run.window().frame() < overAt + kEndingFrames))
        run.runTo(run.window().frame() + 1, after);
    EXPECT_EQ(asked, sc.moves.size());
    EXPECT_GE(overAt, 0) << "the game did not end";
    EXPECT_TRUE(continued) << "no follow-up's continue button was tapped";
    return run.seen;
}

class SleepingQuiz : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepingQuiz, LooksTheSameFrameByFrameWhenTheWindowSleepsWhileItIsStill) {
    const SleepCase& sc = GetParam();
    Schedule input;
    const Seen awake = playWithoutSleeping(sc, input);
    const long long frames = awake.empty() ? 0 : awake.rbegin()->first;
    const long long slept = expectSameWhenSleeping(awake, input, frames, [&sc](zw::Engine& e) { load(e, sc); });
    // The follow-ups and the ending's screen are still for seconds on end.
    EXPECT_GT(slept, kEndingFrames / 2) << "slept through " << slept << " of " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    Games, SleepingQuiz,
    ::testing::Values(SleepCase{"RightThenWrongThenRightThenRight", {Move::Right, Move::WrongThenRight, Move::Right}, 1},
                      SleepCase{"RunsOutOfTime", {Move::RunsOut, Move::Right}, 0.2f}),
    [](const ::testing::TestParamInfo<SleepCase>& p) { return std::string(p.param.name); });

}  // namespace
