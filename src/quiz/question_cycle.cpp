// The question cycle as the player sees it: the round (quiz/round.h) decides the playing order,
// the question asked, the judging and the move on; this shows each step: the question panel and
// its picture, the answer buttons with their clips and marks, the bonus, the progress tabs, the
// sounds and the waits.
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
    toRound();
    round_.order(questions, engine().randomGenerator());
    fromRound();
    if (randomizeQuestions) index = int(questions->size());  // the shuffle's loop ran through the list
}

zw::ListRef<Types::Question> OWLGameController::ShuffleQuestions(zw::ListRef<Question> list) {
    if (!list) return list;
    Round::shuffle(*list, engine().randomGenerator());
    index = int(list->size());
    return list;
}

zw::ListRef<Types::Answer> OWLGameController::ShuffleAnswers(zw::ListRef<Answer> list) {
    if (!list) return list;
    Round::shuffle(*list, engine().randomGenerator());
    index = int(list->size());
    return list;
}

zw::Task OWLGameController::AskQuestion(bool /*animateQuestion*/) {
    toRound();
    const bool asking = round_.advance();
    fromRound();
    if (!asking) co_return;

    if (animationQuestion) {
        playClip(questionObject, animationQuestion);
        auto* anim = questionObject ? questionObject->getComponent<zw::Animation>() : nullptr;
        co_await zw::WaitSeconds(anim && anim->clip ? anim->clip->length / 2.0 : 0.0);
    }

    if (std::exchange(round_.turnPassed, false) && handOffDue()) {
        setChildText(handOffCanvas, "Text", "輪到 " + (currentPlayerRecord() ? currentPlayerRecord()->name : std::string()));
        handOffCanvas->setActive(true);
        selectObject(handOffCanvas->getComponent<zw::Button>() ? handOffCanvas : nullptr);
        // Only `this` is captured: the wait's predicate holds nothing that needs destroying.
        co_await zw::WaitUntil([this] { return !handOffCanvas->activeSelf() || isGameOver; });
        if (isGameOver) co_return;
    }

    toRound();
    bool presented = false;
    const RoundEvents ev = round_.present(engine().randomGenerator(), presented);
    fromRound();
    if (presented) showQuestion();
    if (questionLimit > 0 && progressTextObject)
        setText(progressTextObject, zw::formatInt(questionLimitCount) + "/" + zw::formatInt(questionLimit));
    showEnding(ev);
    SaveGame();
}

// The question the round has just put up: its texts and picture, the answer buttons, the bonus,
// the clock, the sound.
void OWLGameController::showQuestion(bool fresh) {
    Question* q = currentQuestionRecord();
    if (!q) return;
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

    for (zw::GameObject* button : answerObjects) {
        setChildText(button, "Text", "");
        showChild(button, kMarkRight, false);
        showChild(button, kMarkWrong, false);
    }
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

    if (bonusObject)
        if (auto* anim = bonusObject->getComponent<zw::Animation>()) {
            if (auto* state = anim->defaultState()) state->speed = -1;
            anim->Play();
            setChildText(bonusObject, "Text", zw::formatPoints(bonus));
        }
    selectObject(keyboardControls && !answerObjects.empty() ? answerObjects[0] : nullptr);
    if (fresh) playSound(soundQuestion);
}

void OWLGameController::ChooseAnswer(int answerIndex) {
    toRound();
    const RoundEvents ev = round_.choose(answerIndex);
    fromRound();
    if (!ev.right && !ev.wrong) return;
    zw::GameObject* button = answerIndex < int(answerObjects.size()) ? answerObjects[size_t(answerIndex)] : nullptr;
    // The tab of this question in the progress row.
    zw::GameObject* tab = progressObject && progressTabObject ? progressObject->child(questionLimitCount) : nullptr;

    if (ev.right) {
        if (animationCorrect) playClip(button, animationCorrect);
        if (tab) setImageColor(tab, kTabRight);
        if (bonusObject)
            if (auto* anim = bonusObject->getComponent<zw::Animation>()) {
                if (auto* state = anim->defaultState()) state->speed = 1;
                anim->Play();
            }
        playSound(soundCorrect);
        showResult();
        SaveGame();
        return;
    }

    if (animationWrong) playClip(button, animationWrong);
    setInteractable(button, false);
    showChild(button, kMarkWrong, true);
    if (tab) setImageColor(tab, kTabWrong);
    if (bonusObject) setChildText(bonusObject, "Text", zw::formatPoints(bonus));
    showEnding(ev);
    if (ev.questionEnded) showResult();
    playSound(soundWrong);
    SaveGame();
}

void OWLGameController::ShowResult(bool /*isCorrectAnswer*/) {
    toRound();
    round_.endQuestion();
    fromRound();
    showResult();
}

// The question has closed: the right answers are marked; with a follow-up the reveal begins at
// once, otherwise the continue button waits for the player.
void OWLGameController::showResult() {
    if (largerImageCanvas) largerImageCanvas->setActive(false);
    enableButton(questionObject, false);
    if (imageCloseupZoom > 0 && imageObject) StartCoroutine(RevealImage(1));

    const Question* q = currentQuestionRecord();
    const int shown = std::min(answerCount(q), int(answerObjects.size()));
    // The right answers carry their mark from now until the next question is shown.
    for (int i = 0; i < shown; ++i)
        if ((*q->answers)[size_t(i)].isCorrect) showChild(answerObjects[size_t(i)], kMarkRight, true);

    if (round_.movesOnByItself()) {
        StartCoroutine(ResetQuestion(0.5f));
        return;
    }
    if (questionObject)
        if (zw::GameObject* next = questionObject->find("ButtonContinue")) next->setActive(true);
    for (index = 0; index < shown; ++index) {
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
    toRound();
    round_.passTurn();
    fromRound();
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

// No hand-off before an ask that ends the game: past the list, or past the question limit.
bool OWLGameController::handOffDue() const { return handOff && handOffCanvas && !isGameOver && !round_.askEndsGame(); }

void OWLGameController::SetQuestions(zw::ListRef<Question> setValue) { questions = std::move(setValue); }

void OWLGameController::SkipQuestion() { StartCoroutine(ResetQuestion(0.5f)); }

}  // namespace Owlery
