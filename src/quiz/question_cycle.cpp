// The question cycle: playing order, asking, judging, the result and the move to the next question.
#include <algorithm>

#include "components/controller_helpers.h"
#include "platform/core/numbers.h"
#include "quiz/game_controller.h"
#include "quiz/quiz_ui.h"

namespace Owlery {

namespace {

constexpr zw::Color kTabRight{0, 1, 0, 1};
constexpr zw::Color kTabWrong{1, 0, 0, 1};

// Optional children of an answer button that the layout draws over its face, so that a result
// reads by a sign (✓, ✗) and not by colour alone.
constexpr const char* kMarkRight = "MarkRight";
constexpr const char* kMarkWrong = "MarkWrong";

zw::Button* buttonOf(zw::GameObject* o) { return o ? o->getComponent<zw::Button>() : nullptr; }

void setInteractable(zw::GameObject* o, bool on) {
    if (auto* b = buttonOf(o)) b->interactable = on;
}

// The question panel's button (it opens the larger picture) is enabled only while a picture shows.
void enableButton(zw::GameObject* o, bool on) {
    if (auto* b = buttonOf(o)) b->setEnabled(on);
}

}  // namespace

int OWLGameController::answerCount(const Question* q) const { return q && q->answers ? int(q->answers->size()) : 0; }

void OWLGameController::SetQuestionList() {
    if (!questions) questions = zw::makeList<Question>();
    if (randomizeQuestions) questions = ShuffleQuestions(questions);
    if (sortQuestions)
        std::sort(questions->begin(), questions->end(), [](const Question& a, const Question& b) { return a.bonus < b.bonus; });
    else
        questionsPerGroup = int(questions->size());
}

zw::ListRef<Types::Question> OWLGameController::ShuffleQuestions(zw::ListRef<Question> list) {
    return shuffleInPlace(std::move(list), index);
}

zw::ListRef<Types::Answer> OWLGameController::ShuffleAnswers(zw::ListRef<Answer> list) {
    return shuffleInPlace(std::move(list), index);
}

zw::Task OWLGameController::AskQuestion(bool /*animateQuestion*/) {
    if (isGameOver) co_return;
    askingQuestion = true;

    auto questionClipHalf = [this]() -> double {
        auto* anim = questionObject ? questionObject->getComponent<zw::Animation>() : nullptr;
        return anim && anim->clip ? anim->clip->length / 2.0 : 0.0;
    };

    const int listLength = questions ? int(questions->size()) : 0;
    if (questionCount < questionsPerGroup) {
        ++currentQuestion;
        if (animationQuestion) {
            playClip(questionObject, animationQuestion);
            co_await zw::WaitSeconds(questionClipHalf());
        }
    } else {
        // This bonus level is done: go on to the first later question with a higher bonus.
        if (const Question* done = currentQuestionRecord()) {
            const float level = done->bonus;
            while (currentQuestion < listLength && (*questions)[size_t(currentQuestion)].bonus <= level) ++currentQuestion;
        }
        if (animationQuestion) {
            playClip(questionObject, animationQuestion);
            co_await zw::WaitSeconds(questionClipHalf());
        }
        questionCount = 0;
    }
    // A first question below 1, or groups of no question, would leave the index before the list,
    // where nothing is asked and nothing ends the game: begin at the first question instead.
    if (currentQuestion < 0) currentQuestion = 0;

    if (turnPassed_) {
        turnPassed_ = false;
        if (handOffDue()) {
            setChildText(handOffCanvas, "Text", "輪到 " + (currentPlayerRecord() ? currentPlayerRecord()->name : std::string()));
            handOffCanvas->setActive(true);
            selectObject(handOffCanvas->getComponent<zw::Button>() ? handOffCanvas : nullptr);
            // Only `this` is captured: the wait's predicate holds nothing that needs destroying.
            co_await zw::WaitUntil([this] { return !handOffCanvas->activeSelf() || isGameOver; });
            if (isGameOver) co_return;
        }
    }

    bool victoryStarted = false;
    const int length = questions ? int(questions->size()) : 0;
    if (currentQuestion >= length) {
        showOrReloadInterstitial();
        StartCoroutine(Victory(0));
        victoryStarted = true;
    } else if (Question* q = currentQuestionRecord()) {
        setChildText(questionObject, "Text", q->question);
        if (questionObject && questionObject->find("Followup")) setChildText(questionObject, "Followup", q->followup);

        if (q->image) {
            if (videoObject) videoObject->setActive(false);
            if (imageObject) {
                imageObject->setActive(true);
                if (auto* image = imageObject->getComponent<zw::Image>()) image->sprite = q->image;
                if (imageCloseupZoom > 0) {
                    imageObject->setOffsetMin({-imageCloseupZoom, -imageCloseupZoom});
                    imageObject->setOffsetMax({imageCloseupZoom, imageCloseupZoom});
                }
            }
            enableButton(questionObject, true);
        } else {
            if (imageObject) imageObject->setActive(false);
            enableButton(questionObject, false);
            if (videoObject) videoObject->setActive(false);
        }

        timeLeft = q->time * timeFactor;
        for (zw::GameObject* button : answerObjects) {
            setChildText(button, "Text", "");
            showChild(button, kMarkRight, false);
            showChild(button, kMarkWrong, false);
        }

        if (randomizeAnswers && q->answers) q->answers = ShuffleAnswers(q->answers);

        const int count = answerCount(q);
        for (index = 0; index < int(answerObjects.size()); ++index) {
            zw::GameObject* button = answerObjects[size_t(index)];
            if (!button) continue;
            if (!button->activeSelf()) button->setActive(true);
            if (animationShow) playClip(button, animationShow);
            setInteractable(button, true);
            selectObject(button);
            if (index < count) setChildText(button, "Text", (*q->answers)[size_t(index)].answer);
            else button->setActive(false);
        }

        if (bonus > q->bonus) questionCount = 0;
        bonus = q->bonus;

        if (bonusObject)
            if (auto* anim = bonusObject->getComponent<zw::Animation>()) {
                if (auto* state = anim->defaultState()) state->speed = -1;
                anim->Play();
                setChildText(bonusObject, "Text", zw::formatPoints(bonus));
            }

        timerRunning = true;
        selectObject(keyboardControls && !answerObjects.empty() ? answerObjects[0] : nullptr);
        playSound(soundQuestion);

        AskedQuestion asked;
        asked.question = q->question;
        asked.followup = q->followup;
        asked.player = currentPlayer;
        for (int i = 0; i < count; ++i)
            if ((*q->answers)[size_t(i)].isCorrect) asked.rightAnswers.push_back((*q->answers)[size_t(i)].answer);
        answerHistory.push_back(std::move(asked));
    }

    if (questionLimit > 0) {
        ++questionLimitCount;
        if (progressTextObject)
            setText(progressTextObject, zw::formatInt(questionLimitCount) + "/" + zw::formatInt(questionLimit));
        // When the list ran out on this very ask, its victory has already begun.
        if (questionLimitCount > questionLimit && !victoryStarted) {
            if (questionLimit > 5) showOrReloadInterstitial();
            StartCoroutine(Victory(0));
            // Shown under the victory screen, never answered: not one of the game's questions.
            if (!answerHistory.empty()) answerHistory.pop_back();
        }
    }
}

void OWLGameController::ChooseAnswer(int answerIndex) {
    // A game that has ended takes no more answers: the question shown by the ask past the limit
    // stays on screen under the victory sequence, and keys could still choose it.
    // Nor does a question that is not on screen yet: while the question panel animates in, the
    // previous question's buttons still show, and a tap on one would judge the unseen question.
    if (!askingQuestion || !timerRunning || isGameOver) return;
    Question* q = currentQuestionRecord();
    if (!q || answerIndex < 0 || answerIndex >= answerCount(q)) return;
    const Answer& a = (*q->answers)[size_t(answerIndex)];
    zw::GameObject* button = answerIndex < int(answerObjects.size()) ? answerObjects[size_t(answerIndex)] : nullptr;
    if (!answerHistory.empty()) answerHistory.back().picked.push_back(a.answer);

    if (a.isCorrect) {
        ++questionCount;
        ++questionNumber;
        if (animationCorrect) playClip(button, animationCorrect);
        if (progressObject) {
            if (progressTabObject) setImageColor(progressObject->child(questionLimitCount), kTabRight);
            ++correctAnswers;
        }
        if (bonusObject)
            if (auto* anim = bonusObject->getComponent<zw::Animation>()) {
                if (auto* state = anim->defaultState()) state->speed = 1;
                anim->Play();
            }
        if (Player* player = currentPlayerRecord()) player->scoreCount += bonus;
        playSound(soundCorrect);
        ShowResult(false);
        return;
    }

    if (animationWrong) playClip(button, animationWrong);
    setInteractable(button, false);
    showChild(button, kMarkWrong, true);
    if (progressTabObject && progressObject) setImageColor(progressObject->child(questionLimitCount), kTabWrong);
    bonus *= bonusLoss;
    if (bonusObject) setChildText(bonusObject, "Text", zw::formatPoints(bonus));
    ++mistakeCount;
    if (mistakeCount >= maximumMistakes) {
        bonus = 0;
        if (bonusObject) setChildText(bonusObject, "Text", zw::formatPoints(bonus));
        if (Player* player = currentPlayerRecord()) player->lives -= 1;
        Updatelives();
        ShowResult(false);
    } else if (playInTurns && numberOfPlayers >= 2) {
        ShowResult(false);
    }
    playSound(soundWrong);
}

void OWLGameController::ShowResult(bool /*isCorrectAnswer*/) {
    timerRunning = false;
    askingQuestion = false;
    mistakeCount = 0;
    if (largerImageCanvas) largerImageCanvas->setActive(false);
    enableButton(questionObject, false);
    if (imageCloseupZoom > 0 && imageObject) StartCoroutine(RevealImage(1));

    const Question* q = currentQuestionRecord();
    // The right answers carry their mark from now until the next question is shown.
    for (int i = 0; i < std::min(answerCount(q), int(answerObjects.size())); ++i)
        if ((*q->answers)[size_t(i)].isCorrect) showChild(answerObjects[size_t(i)], kMarkRight, true);

    if (q && !q->followup.empty()) {
        StartCoroutine(ResetQuestion(0.5f));
        return;
    }
    if (questionObject)
        if (zw::GameObject* next = questionObject->find("ButtonContinue")) next->setActive(true);
    const int count = std::min(answerCount(q), int(answerObjects.size()));
    for (index = 0; index < count; ++index) {
        zw::GameObject* button = answerObjects[size_t(index)];
        if ((*q->answers)[size_t(index)].isCorrect) selectObject(button);
        else setInteractable(button, false);
    }
}

zw::Task OWLGameController::ResetQuestion(float delay) {
    // The list is held here so that the loop's waits survive a list handed over meanwhile.
    const Question* q = currentQuestionRecord();
    zw::ListRef<Answer> answers = q ? q->answers : nullptr;
    const int count = answers ? std::min(int(answers->size()), int(answerObjects.size())) : 0;

    for (int i = 0; i < count; ++i)
        if (!(*answers)[size_t(i)].isCorrect && animationHide) playClip(answerObjects[size_t(i)], animationHide, true);

    for (index = 0; index < count; ++index) {
        if (!(*answers)[size_t(index)].isCorrect) continue;
        selectObject(answerObjects[size_t(index)]);
        co_await zw::WaitSeconds(0.5);
        // `index` is shared: another loop may have moved it during the wait.
        if (animationHide && index >= 0 && index < count) playClip(answerObjects[size_t(index)], animationHide);
    }

    co_await zw::WaitSeconds(delay);
    const int before = currentPlayer;
    if (numberOfPlayers >= 1 && playInTurns) currentPlayer = currentPlayer >= numberOfPlayers - 1 ? 0 : currentPlayer + 1;
    turnPassed_ = currentPlayer != before;
    selectObject(nullptr);
    StartCoroutine(AskQuestion(false));
}

zw::Task OWLGameController::RevealImage(float revealTime) {
    if (!(imageCloseupZoom > 0 && imageObject)) co_return;
    zw::GameObject* image = imageObject;
    while (revealTime > 0) {
        revealTime -= zw::Time::deltaTime();
        co_await zw::NextFixedStep();
        const float t = zw::motionStep(10 * zw::Time::deltaTime());
        image->setOffsetMin(zw::lerp(image->offsetMin(), zw::Vec2{0, 0}, t));
        image->setOffsetMax(zw::lerp(image->offsetMax(), zw::Vec2{0, 0}, t));
    }
    image->setOffsetMin({0, 0});
    image->setOffsetMax({0, 0});
}

void OWLGameController::ShowLargerImage() {
    if (!largerImageCanvas) return;
    largerImageCanvas->setActive(true);
    const Question* q = currentQuestionRecord();
    if (!q || !q->image) return;
    if (zw::GameObject* video = largerImageCanvas->find("Video")) video->setActive(false);
    if (zw::GameObject* picture = largerImageCanvas->find("Image")) {
        picture->setActive(true);
        if (auto* image = picture->getComponent<zw::Image>()) image->sprite = q->image;
    }
}

bool OWLGameController::handOffDue() const {
    if (!handOff || !handOffCanvas || isGameOver) return false;
    // No hand-off before an ask that ends the game: past the list, or past the question limit.
    if (currentQuestion < 0 || !questions || currentQuestion >= int(questions->size())) return false;
    return questionLimit <= 0 || questionLimitCount < questionLimit;
}

void OWLGameController::SetQuestions(zw::ListRef<Question> setValue) { questions = std::move(setValue); }

void OWLGameController::SkipQuestion() { StartCoroutine(ResetQuestion(0.5f)); }

}  // namespace Owlery
