// Set-up of a quiz scene, the start sequence, the per-frame step and the small operations.
#include <algorithm>
#include <cmath>

#include "ads/ad_config.h"
#include "components/controller_helpers.h"
#include "components/player_settings.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"
#include "quiz/quiz_ui.h"
#include "quiz/xml_reader.h"

namespace Owlery {

namespace {
const zw::Registration<OWLGameController> reg{"OWLGameController"};
}  // namespace

std::string xmlLoadErrorMessage(const std::string& error) {
    if (error.find("404") != std::string::npos) return "Question list can't be found (404)";
    if (error.find("Host Not Found") != std::string::npos) return "Internet connection problem";
    if (error.find("Failed") != std::string::npos) return "Question list can't be found";
    return error;
}

zw::ListRef<Types::Question> OWLGameController::questionsFromWeb = zw::makeList<Types::Question>();

void OWLGameController::describe(zw::TypeBuilder<OWLGameController>& b) {
    using C = OWLGameController;
    b.field("eventSystem", &C::eventSystem)
        .field("players", &C::players)
        .field("currentPlayer", &C::currentPlayer)
        .field("playInTurns", &C::playInTurns)
        .field("lives", &C::lives)
        .field("livesBarWidth", &C::livesBarWidth)
        .field("numberOfPlayers", &C::numberOfPlayers)
        .field("playersObject", &C::playersObject)
        .field("questionObject", &C::questionObject)
        .field("imageObject", &C::imageObject)
        .field("videoObject", &C::videoObject)
        .field("textObject", &C::textObject)
        .field("followupObject", &C::followupObject)
        .field("answerObjects", &C::answerObjects)
        .field("randomizeAnswers", &C::randomizeAnswers)
        .field("currentAnswer", &C::currentAnswer)
        .field("tempAnswers", &C::tempAnswers)
        .field("questions", &C::questions)
        .field("firstQuestion", &C::firstQuestion)
        .field("currentQuestion", &C::currentQuestion)
        .field("askingQuestion", &C::askingQuestion)
        .field("randomizeQuestions", &C::randomizeQuestions)
        .field("sortQuestions", &C::sortQuestions)
        .field("questionsPerGroup", &C::questionsPerGroup)
        .field("defaultQuestionsPerGroup", &C::defaultQuestionsPerGroup)
        .field("questionCount", &C::questionCount)
        .field("questionNumber", &C::questionNumber)
        .field("progressObject", &C::progressObject)
        .field("progressTabObject", &C::progressTabObject)
        .field("progressTextObject", &C::progressTextObject)
        .field("progressTabSize", &C::progressTabSize)
        .field("questionLimit", &C::questionLimit)
        .field("questionLimitCount", &C::questionLimitCount)
        .field("correctAnswers", &C::correctAnswers)
        .field("maximumMistakes", &C::maximumMistakes)
        .field("mistakeCount", &C::mistakeCount)
        .field("timeLeft", &C::timeLeft)
        .field("timerRunning", &C::timerRunning)
        .field("bonus", &C::bonus)
        .field("bonusLoss", &C::bonusLoss)
        .field("highScore", &C::highScore)
        .field("imageCloseupZoom", &C::imageCloseupZoom)
        .field("xmlWebAddress", &C::xmlWebAddress)
        .field("xmlLoadTimeout", &C::xmlLoadTimeout)
        .field("xmlLoadErrorCanvas", &C::xmlLoadErrorCanvas)
        .field("xmlRecords", &C::xmlRecords)
        .field("bonusObject", &C::bonusObject)
        .field("startCanvas", &C::startCanvas)
        .field("timerIcon", &C::timerIcon)
        .field("timerBar", &C::timerBar)
        .field("timerText", &C::timerText)
        .field("gameOverCanvas", &C::gameOverCanvas)
        .field("victoryCanvas", &C::victoryCanvas)
        .field("largerImageCanvas", &C::largerImageCanvas)
        .field("isGameOver", &C::isGameOver)
        .field("mainMenuLevelName", &C::mainMenuLevelName)
        .field("animationShow", &C::animationShow)
        .field("animationHide", &C::animationHide)
        .field("animationCorrect", &C::animationCorrect)
        .field("animationWrong", &C::animationWrong)
        .field("animationQuestion", &C::animationQuestion)
        .field("soundQuestion", &C::soundQuestion)
        .field("soundCorrect", &C::soundCorrect)
        .field("soundWrong", &C::soundWrong)
        .field("soundTimeUp", &C::soundTimeUp)
        .field("soundGameOver", &C::soundGameOver)
        .field("soundVictory", &C::soundVictory)
        .field("soundSourceTag", &C::soundSourceTag)
        .field("soundSource", &C::soundSource)
        .field("isPaused", &C::isPaused)
        .field("index", &C::index)
        .field("indexB", &C::indexB)
        .field("keyboardControls", &C::keyboardControls)
        .field("interstitial", &C::interstitial)
        .field("request", &C::request)
        .field("highScoreName", &C::highScoreName)
        .field("timeFactor", &C::timeFactor)
        .field("handOff", &C::handOff)
        .field("handOffCanvas", &C::handOffCanvas);

    b.op("StartGame", &C::StartGame)
        .op("SetNumberOfPlayers", &C::SetNumberOfPlayers)
        .op("UpdateScore", &C::UpdateScore)
        .op("UpdateTime", &C::UpdateTime)
        .op("Restart", &C::Restart)
        .op("MainMenu", &C::MainMenu)
        .op("shareScreenShot", &C::shareScreenShot)
        .op("LoadXml", &C::LoadXml)
        .op("SetQuestionList", &C::SetQuestionList)
        .op("ShuffleQuestions", &C::ShuffleQuestions)
        .op("ShuffleAnswers", &C::ShuffleAnswers)
        .op("AskQuestion", &C::AskQuestion)
        .op("ChooseAnswer", &C::ChooseAnswer)
        .op("ShowResult", &C::ShowResult)
        .op("ResetQuestion", &C::ResetQuestion)
        .op("RevealImage", &C::RevealImage)
        .op("ShowLargerImage", &C::ShowLargerImage)
        .op("SetQuestions", &C::SetQuestions)
        .op("SkipQuestion", &C::SkipQuestion)
        .op("UpdatePlayers", &C::UpdatePlayers)
        .op("Updatelives", &C::Updatelives)
        .op("GameOver", &C::GameOver)
        .op("Victory", &C::Victory);
}

void OWLGameController::Start() {
    zw::Ads& ads = zw::ads();
    interstitial = ads.createInterstitial(adConfig().quizInterstitialId);
    request = zw::AdRequest::Builder().addExtra("max_ad_content_rating", "T").build();
    ads.loadInterstitial(interstitial, request);

    zw::Input::setMultiTouchEnabled(false);
    eventSystem = zw::EventSystem::current();

    for (zw::GameObject* screen : {gameOverCanvas, victoryCanvas, largerImageCanvas, xmlLoadErrorCanvas, handOffCanvas})
        if (screen) screen->setActive(false);
    if (Settings::isOn(Settings::kMoreTime)) timeFactor *= Settings::kMoreTimeFactor;
    if (Settings::isOn(Settings::kTurnHandOff)) handOff = true;

    highScore = readHighScore(highScoreStoreKey());

    findTimerDisplay(timerIcon, timerBar, timerText);
    if (zw::GameObject* panel = engine().find("PlayersObject")) playersObject = panel;

    defaultQuestionsPerGroup = questionsPerGroup;
    SetNumberOfPlayers(float(numberOfPlayers));

    if (zw::GameObject* source = engine().findWithTag(soundSourceTag)) soundSource = source;

    if (bonusObject) setChildText(bonusObject, "Text", "");

    if (questionObject) {
        setChildText(questionObject, "Text", "");
        setChildText(questionObject, "Followup", "");
        for (const char* name : {"ButtonContinue", "ButtonShare"})
            if (zw::GameObject* o = questionObject->find(name)) o->setActive(false);
        if (zw::GameObject* o = questionObject->find("Image")) imageObject = o;
        if (zw::GameObject* o = questionObject->find("Video")) videoObject = o;
        if (zw::GameObject* o = questionObject->find("Text")) textObject = o;
        if (zw::GameObject* o = questionObject->find("Followup")) followupObject = o;
    }
    if (imageObject) imageObject->setActive(false);
    if (videoObject) videoObject->setActive(false);
    if (questionObject)
        if (auto* button = questionObject->getComponent<zw::Button>()) button->setEnabled(false);

    for (zw::GameObject* answer : answerObjects) {
        if (!answer) continue;
        setChildText(answer, "Text", "");
        answer->setActive(false);
    }

    if (startCanvas) {
        startCanvas->setActive(true);
        return;
    }
    StartCoroutine(StartGame());
}

void OWLGameController::SetNumberOfPlayers(float setValue) {
    numberOfPlayers = zw::roundToInt(setValue);
    questionsPerGroup = numberOfPlayers * defaultQuestionsPerGroup;
    if (startCanvas)
        if (zw::GameObject* label = startCanvas->find("NumberOfPlayers/HandleSlideArea/Handle/Text"))
            setText(label, zw::formatInt(numberOfPlayers) + " PLAYERS");
    UpdatePlayers();
}

zw::Task OWLGameController::StartGame() {
    isGameOver = false;
    questionCount = 0;
    questionNumber = 0;
    currentQuestion = firstQuestion - 2;
    questionLimit = std::clamp(questionLimit, 0, questions ? int(questions->size()) : 0);

    if (zw::GameObject* row = engine().find("ProgressObject")) {
        progressObject = row;
        if (zw::GameObject* tab = engine().find("ProgressObject/Tab")) {
            progressTabObject = tab;
            for (index = 0; index < questionLimit; ++index) {
                zw::GameObject* copy = engine().instantiate(*tab, row);
                // Named apart from the template, so that a later start finds no template to copy.
                copy->name = "Tab" + zw::formatInt(index + 1);
                copy->setLocalScale({1, 1, 1});
                copy->setLocalPosition({1, 1, 1});
                setChildText(copy, "Text", zw::formatInt(index + 1));
            }
            if (auto* grid = row->getComponent<zw::GridLayoutGroup>()) progressTabSize = grid->cellSize.x;
            tab->setActive(false);
        }
        if (zw::GameObject* label = engine().find("ProgressObject/Text")) {
            questionLimitCount = 0;
            progressTextObject = label;
            setText(label, zw::formatInt(questionLimitCount) + "/" + zw::formatInt(questionLimit));
        }
    }

    if (!xmlWebAddress.empty()) {
        if (!questionsFromWeb || questionsFromWeb->empty()) {
            zw::WebOptions options;
            options.maxBodyBytes = kQuestionListMaxBytes;
            options.totalTimeoutMs = std::lround(double(xmlLoadTimeLimit()) * 1000.0);
            fetch_ = zw::WebRequest::get(xmlWebAddress, options);
            // The question card says that the list is on its way, with a way back to the menu.
            zw::GameObject* waiting = questionObject ? questionObject->find("Loading") : nullptr;
            if (waiting) waiting->setActive(true);
            // Only `this` is captured: the wait's predicate holds nothing that needs destroying.
            co_await zw::WaitUntil([this] { return !fetch_ || fetch_->isDone(); });
            if (waiting) waiting->setActive(false);
            if (!fetch_) co_return;

            const std::string error = fetch_->error();
            if (!error.empty()) {
                zw::logError(error);
                if (xmlLoadErrorCanvas) {
                    xmlLoadErrorCanvas->setActive(true);
                    appendChildText(xmlLoadErrorCanvas, "Text", xmlLoadErrorMessage(error));
                }
            }
            std::optional<std::string> problem = LoadXml(fetch_->text());
            fetch_.reset();
            if (problem) {
                // Nothing to play: the start ends here, on the error screen. A list that arrived
                // but cannot be read shows it too, or the player would wait on an empty card.
                zw::logError("The question list from " + xmlWebAddress + " could not be read: " + *problem);
                if (error.empty() && xmlLoadErrorCanvas) {
                    xmlLoadErrorCanvas->setActive(true);
                    appendChildText(xmlLoadErrorCanvas, "Text", "Question list can't be read");
                }
                co_return;
            }
            // An error page can be well-formed and read as a list without questions: playing
            // that would end at once in a victory, and an ad, over the error screen.
            if (!error.empty() && (!questions || questions->empty())) co_return;
        } else {
            questions = questionsFromWeb;
        }
    }

    // A list without questions would end at once in a victory, and an ad: it is never played.
    if (!questions || questions->empty()) {
        zw::logError("The question list has no questions");
        if (xmlLoadErrorCanvas) {
            xmlLoadErrorCanvas->setActive(true);
            appendChildText(xmlLoadErrorCanvas, "Text", "Question list is empty");
        }
        co_return;
    }

    co_await zw::NextFixedStep();
    SetQuestionList();
    StartCoroutine(AskQuestion(false));
}

float OWLGameController::xmlLoadTimeLimit() const { return xmlLoadTimeout > 0 ? xmlLoadTimeout : kDefaultXmlLoadTimeLimit; }

void OWLGameController::Update() {
    const float dt = zw::Time::deltaTime();
    gliding_ = false;

    if (progressObject && progressTabObject) {
        zw::Vec2 p = progressObject->anchoredPosition();
        p.x = zw::lerp(p.x, progressTabSize * (0.5f - float(questionLimitCount)), zw::motionStep(dt * 10));
        gliding_ |= p.x != progressObject->anchoredPosition().x;
        progressObject->setAnchoredPosition(p);
    }

    if (Player* player = currentPlayerRecord()) {
        if (player->nameText && bonusObject && playersObject &&
            bonusObject->position().x != player->nameText->position().x) {
            zw::Vec2 p = playersObject->anchoredPosition();
            p.x = zw::lerp(p.x, -200.0f * float(currentPlayer) - 100.0f, zw::motionStep(dt * 10));
            gliding_ |= p.x != playersObject->anchoredPosition().x;
            playersObject->setAnchoredPosition(p);
        }
        if (player->score < player->scoreCount) {
            player->score = countUp(player->score, player->scoreCount, dt * 10);
            gliding_ = true;
            UpdateScore();
        }
        if (player->livesBar) {
            zw::GameObject* bar = player->livesBar->gameObject();
            zw::Vec2 size = bar->sizeDelta();
            zw::Vec2 target{player->lives * livesBarWidth, size.y};
            const zw::Vec2 next = zw::lerp(size, target, zw::motionStep(dt * 8));
            gliding_ |= next.x != size.x || next.y != size.y;
            bar->setSizeDelta(next);
        }
    }

    // While the pause screen shows, its own buttons have the keys.
    if (isGameOver || isPaused) return;

    if (!keyboardControls && (zw::Input::GetAxis("Horizontal") != 0 || zw::Input::GetAxis("Vertical") != 0)) {
        keyboardControls = true;
        if (askingQuestion && eventSystem && !eventSystem->firstSelectedGameObject && !answerObjects.empty())
            selectObject(answerObjects[0]);
    }
    if (zw::Input::GetAxisRaw("Mouse X") != 0 || zw::Input::GetAxisRaw("Mouse Y") != 0 ||
        zw::Input::GetMouseButtonDown(0) || zw::Input::touchCount() > 0)
        keyboardControls = false;

    if (timeLeft > 0 && timerRunning) timeLeft -= dt;
    const float fill = timerBar ? timerBar->fillAmount : 0;
    UpdateTime();
    gliding_ |= timerBar && timerBar->fillAmount != fill;  // the bar refills between questions
}

// At time scale 0 the clock stands: a paused question needs no frames.
bool OWLGameController::needsFrames() const { return gliding_ || (timerRunning && engine().timeScale() > 0); }

void OWLGameController::UpdateScore() {
    Player* player = currentPlayerRecord();
    if (player && player->scoreText) setText(player->scoreText, zw::formatPoints(player->score));
}

void OWLGameController::UpdateTime() {
    if (!timerIcon) return;
    if (timerBar) {
        if (timerRunning) {
            const Question* q = currentQuestionRecord();
            timerBar->fillAmount = timerFill(timeLeft, q ? q->time * timeFactor : 0.0f);
        } else {
            timerBar->fillAmount = zw::lerp(timerBar->fillAmount, 1.0f, zw::motionStep(zw::Time::deltaTime() * 10));
        }
    }
    if (timerText) timerText->text = timerRunning ? timerSeconds(timeLeft) : std::string();

    if (timeLeft <= 0 && timerRunning) {
        if (!answerHistory.empty()) answerHistory.back().timedOut = true;
        if (Player* player = currentPlayerRecord()) player->lives -= 1;
        Updatelives();
        playTimeUpAnimation(timerIcon);
        playSound(soundTimeUp);
        ShowResult(false);
    }
}

// The names are copied: a load outside a frame replaces the scene, this component included, at once.
void OWLGameController::Restart() { engine().loadScene(std::string(engine().sceneName())); }

void OWLGameController::MainMenu() { engine().loadScene(std::string(mainMenuLevelName)); }

void OWLGameController::shareScreenShot() {}

std::string OWLGameController::highScoreStoreKey() const {
    return highScoreKey(highScoreName.empty() ? engine().sceneName() : highScoreName);
}

std::optional<std::string> OWLGameController::LoadXml(const std::string& xmlPath) {
    QuestionXmlOptions options;
    options.readFollowup = true;
    options.answerButtons = int(answerObjects.size());
    if (auto problem = readQuestionXml(xmlPath, xmlRecords, questions, options)) return problem->describe();
    if (!xmlWebAddress.empty()) questionsFromWeb = questions;
    return std::nullopt;
}

OWLGameController::Question* OWLGameController::currentQuestionRecord() {
    if (!questions || currentQuestion < 0 || currentQuestion >= int(questions->size())) return nullptr;
    return &(*questions)[size_t(currentQuestion)];
}

OWLGameController::Player* OWLGameController::currentPlayerRecord() {
    if (!players || currentPlayer < 0 || currentPlayer >= int(players->size())) return nullptr;
    return &(*players)[size_t(currentPlayer)];
}

void OWLGameController::playSound(const zw::AudioClipRef& clip) { playOneShot(soundSource, clip); }

void OWLGameController::playClip(zw::GameObject* target, const zw::AnimationClipRef& clip, bool queued) {
    if (!target || !clip) return;
    auto* anim = target->getComponent<zw::Animation>();
    if (!anim) return;
    if (!anim->state(clip->name)) anim->AddClip(clip, clip->name);
    if (queued) anim->PlayQueued(clip->name);
    else anim->Play(clip->name);
}

void OWLGameController::selectObject(zw::GameObject* o) {
    if (eventSystem) eventSystem->SetSelectedGameObject(o);
}

void OWLGameController::showOrReloadInterstitial() {
    zw::Ads& ads = zw::ads();
    if (ads.isLoaded(interstitial)) ads.showInterstitial(interstitial);
    else ads.loadInterstitial(interstitial, request);
}

}  // namespace Owlery
