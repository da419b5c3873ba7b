// Set-up of a quiz scene, the start sequence, the per-frame step and the small operations.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "ads/ad_config.h"
#include "components/controller_helpers.h"
#include "components/player_settings.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"
#include "quiz/list_pictures.h"
#include "quiz/quiz_ui.h"
#include "quiz/xml_reader.h"

namespace Owlery {

namespace {
const zw::Registration<OWLGameController> reg{"OWLGameController"};
}  // namespace

namespace {
// The cast matters: isalnum is undefined for a negative char, which bytes of non-ASCII text can
// be.
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool holdsStatus404(const std::string& error) {
    // 404 as a number of its own ("HTTP/1.1 404 Not Found", "(404)"): not digits of a longer
    // number (a port such as 40404), nor a piece of a name (404.example, quiz-404.example), where
    // letters, digits, '_', or a '.' or '-' joining it to letters or digits, sit beside it.
    for (size_t at = error.find("404"); at != std::string::npos; at = error.find("404", at + 1)) {
        const size_t end = at + 3;
        // A '.' or '-' joins only with a letter or digit on its far side: in "quiz-404" the hyphen
        // joins 404 to the name, in "code -404" it does not.
        const bool joinedBefore =
            at > 0 && (isAlnum(error[at - 1]) || error[at - 1] == '_' ||
                       ((error[at - 1] == '.' || error[at - 1] == '-') && at > 1 && isAlnum(error[at - 2])));
        // The same look the other way: the full stop in "error 404." ends the text, so it joins
        // nothing and the 404 counts.
        const bool joinedAfter =
            end < error.size() && (isAlnum(error[end]) || error[end] == '_' ||
                                   ((error[end] == '.' || error[end] == '-') && end + 1 < error.size() &&
                                    isAlnum(error[end + 1])));
        if (!joinedBefore && !joinedAfter) return true;
    }
    return false;
}
}  // namespace

// Turns a transfer error into a line for the player. The 404 test comes first, so "Failed: 404"
// gets the 404 line and not the general one. The text matches are case-sensitive, and an error
// that fits none comes back unchanged.
std::string xmlLoadErrorMessage(const std::string& error) {
    if (holdsStatus404(error)) return "Question list can't be found (404)";
    if (error.find("Host Not Found") != std::string::npos) return "Internet connection problem";
    if (error.find("Failed") != std::string::npos) return "Question list can't be found";
    return error;
}

namespace {
// The lists read from web addresses in this context, by address.
struct WebQuestionLists {
    std::map<std::string, zw::ListRef<Types::Question>, std::less<>> byAddress;
};
}  // namespace

// Gives the list kept for an address, making an empty one on first use, so the result is not null.
// takeWebList treats an empty list as not loaded yet. The reference points into the map, whose
// entries stay put when others are added; LoadXml assigns through it to store a list.
zw::ListRef<Types::Question>& OWLGameController::questionsFromWeb(const std::string& address) {
    zw::ListRef<Types::Question>& list = zw::engine().state<WebQuestionLists>().byAddress[address];
    if (!list) list = zw::makeList<Types::Question>();
    return list;
}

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
        .field("handOffCanvas", &C::handOffCanvas)
        .field("xmlTimedOutMessage", &C::xmlTimedOutMessage);

    // The category wheel sends "SetQuestions" and "StartGame" as plain strings, so a name changed
    // here has to be changed there too; the compiler does not compare them.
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
        .op("Victory", &C::Victory)
        .op("SaveGame", &C::SaveGame)
        .op("DiscardSavedGame", &C::DiscardSavedGame);
}

// Prepares the scene in a fixed order: the default group size is stored before the player count is
// applied, and the parts of the question card are looked up before they are hidden. It then takes
// one of three ways: go on with a saved game, wait on the start screen, or begin at once.
void OWLGameController::Start() {
    zw::Ads& ads = zw::ads();
    // Requested this early so that the ad can be ready by the game's end; showEnding asks again if
    // it is not.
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

    // Must precede SetNumberOfPlayers, which passes this default to the round and takes
    // questionsPerGroup back from it. Working from the stored default keeps repeated changes of
    // the player count from building on each other.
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

    // A game chosen on the start menu to go on with: taken back once the scene is set up.
    if ((resume_ = takePendingResume(engine().sceneName()))) {
        // Returning after this keeps StartGame from running too and beginning a fresh round over
        // the resumed one.
        StartCoroutine(Resume());
        return;
    }
    // With a start screen the game waits for a StartGame call from outside; without one it begins
    // by itself.
    if (startCanvas) {
        startCanvas->setActive(true);
        return;
    }
    StartCoroutine(StartGame());
}

// Takes a float and rounds it to a whole number: 2.0 becomes 2. The label is written from
// numberOfPlayers after fromRound, so it shows the count the round settled on.
void OWLGameController::SetNumberOfPlayers(float setValue) {
    toRound();
    round_.setNumberOfPlayers(zw::roundToInt(setValue), defaultQuestionsPerGroup);
    fromRound();
    if (startCanvas)
        if (zw::GameObject* label = startCanvas->find("NumberOfPlayers/HandleSlideArea/Handle/Text"))
            setText(label, zw::formatInt(numberOfPlayers) + " PLAYERS");
    UpdatePlayers();
}

// Starts a round in steps: reset the counts, draw the progress row, fetch the list if it comes
// from the web, then order the questions and ask the first. Being a coroutine, it can be suspended
// at each co_await, and fields may have changed by the time it goes on.
zw::Task OWLGameController::StartGame() {
    beginSaving();
    // The count of questions asked starts again only where the progress row has its label.
    zw::GameObject* row = engine().find("ProgressObject");
    zw::GameObject* label = row ? engine().find("ProgressObject/Text") : nullptr;
    toRound();
    round_.begin(questions ? int(questions->size()) : 0, label != nullptr);
    fromRound();

    showProgressRow(row, label);

    co_await takeWebList();
    if (!listReady_) co_return;

    // A list without questions would end at once in a victory, and an ad: it is never played.
    if (!questions || questions->empty()) {
        zw::logError("The question list has no questions");
        showListError("Question list is empty");
        co_return;
    }

    co_await zw::NextFixedStep();
    SetQuestionList();
    StartCoroutine(AskQuestion(false));
}

// Fills questions from xmlWebAddress, or leaves the list already there when the address is empty.
// The coroutine returns no value, so the outcome goes into listReady_, which StartGame reads
// straight after the wait.
zw::Task OWLGameController::takeWebList() {
    // Set first, so the early exits below, no address or a list already in memory, count as
    // success.
    listReady_ = true;
    if (xmlWebAddress.empty()) co_return;
    const zw::ListRef<Question>& cached = questionsFromWeb(xmlWebAddress);
    // Only a list with questions spares the download; an empty entry is fetched again.
    if (!cached->empty()) {
        questions = cached;
        co_return;
    }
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
    // fetch_ is a member and can be gone after the wait. The predicate above lets go in that case
    // too, or the wait would never end.
    if (!fetch_ || !takeFetchedList()) {
        listReady_ = false;
        co_return;
    }
    // The list's own pictures come from beside it before the first question is asked.
    if (webPictures_) {
        webPictures_->start(questions);
        co_await zw::WaitUntil([this] { return !webPictures_ || webPictures_->done(); });
        webPictures_.reset();
    }
}

// One numbered tab per question of the limit, cloned from the template tab, which is hidden
// (so that a later start finds none and keeps these), and the label of questions asked.
void OWLGameController::showProgressRow(zw::GameObject* row, zw::GameObject* label) {
    if (!row) return;
    // Setting this field also affects the rules: toRound turns on countCorrectAnswers only when
    // progressObject is set.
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
        // The grid's cell width is the step by which Update moves the row per question.
        if (auto* grid = row->getComponent<zw::GridLayoutGroup>()) progressTabSize = grid->cellSize.x;
        tab->setActive(false);
    }
    if (label) {
        progressTextObject = label;
        setText(label, zw::formatInt(questionLimitCount) + "/" + zw::formatInt(questionLimit));
    }
}

// Reports any transfer error, reads the body and returns whether the game can start. The body is
// parsed even after an error, and a list with questions in it is then still accepted. fetch_ must
// be set on entry and is released before the return.
bool OWLGameController::takeFetchedList() {
    const std::string error = fetch_->error();
    if (!error.empty()) {
        zw::logError(error);
        const bool slow = fetch_->timedOut() && !xmlTimedOutMessage.empty();
        showListError(slow ? xmlTimedOutMessage : xmlLoadErrorMessage(error));
    }
    std::optional<std::string> problem = LoadXml(fetch_->text());
    fetch_.reset();
    if (problem) {
        // Nothing to play: the start ends here, on the error screen. A list that arrived but
        // cannot be read shows it too, or the player would wait on an empty card.
        zw::logError("The question list from " + xmlWebAddress + " could not be read: " + *problem);
        // With a transfer error the screen already has its line from above.
        if (error.empty()) showListError("Question list can't be read");
        return false;
    }
    // An error page can be well-formed and read as a list without questions: playing that
    // would end at once in a victory, and an ad, over the error screen.
    return error.empty() || (questions && !questions->empty());
}

void OWLGameController::showListError(const std::string& line) {
    if (!xmlLoadErrorCanvas) return;
    xmlLoadErrorCanvas->setActive(true);
    appendChildText(xmlLoadErrorCanvas, "Text", line);
}

// Zero or a negative timeout means the default, not an endless wait.
float OWLGameController::xmlLoadTimeLimit() const { return xmlLoadTimeout > 0 ? xmlLoadTimeout : kDefaultXmlLoadTimeLimit; }

// The display glides on first, even while paused or after the game is over; input and the clock
// follow only in a running game. gliding_ starts false each frame and is raised by whatever still
// moves, and needsFrames reads it to decide whether another frame is due.
void OWLGameController::Update() {
    const float dt = zw::Time::deltaTime();
    gliding_ = false;

    if (progressObject && progressTabObject) {
        zw::Vec2 p = progressObject->anchoredPosition();
        // The target moves one tab to the left per question: at a tab size of 100 and a count of 3
        // it is -250.
        p.x = zw::lerp(p.x, progressTabSize * (0.5f - float(questionLimitCount)), zw::motionStep(dt * 10));
        // A step too small to change the float leaves both sides equal, which ends the glide.
        gliding_ |= p.x != progressObject->anchoredPosition().x;
        progressObject->setAnchoredPosition(p);
    }

    if (Player* player = currentPlayerRecord()) {
        if (player->nameText && bonusObject && playersObject &&
            bonusObject->position().x != player->nameText->position().x) {
            zw::Vec2 p = playersObject->anchoredPosition();
            // The target is -100 for player 0 and -500 for player 2, a step of 200 per player.
            p.x = zw::lerp(p.x, -200.0f * float(currentPlayer) - 100.0f, zw::motionStep(dt * 10));
            gliding_ |= p.x != playersObject->anchoredPosition().x;
            playersObject->setAnchoredPosition(p);
        }
        // score is the number on show and scoreCount the real total; only the first is counted up
        // here, and the round never sees it.
        if (player->score < player->scoreCount) {
            player->score = countUp(player->score, player->scoreCount, dt * 10);
            gliding_ = true;
            UpdateScore();
        }
        if (player->livesBar) {
            zw::GameObject* bar = player->livesBar->gameObject();
            zw::Vec2 size = bar->sizeDelta();
            // Only the width follows the lives: 3 lives at a livesBarWidth of 40 aim at 120, and
            // the height stays.
            zw::Vec2 target{player->lives * livesBarWidth, size.y};
            const zw::Vec2 next = zw::lerp(size, target, zw::motionStep(dt * 8));
            gliding_ |= next.x != size.x || next.y != size.y;
            bar->setSizeDelta(next);
        }
    }

    // While the pause screen shows, its own buttons have the keys.
    if (isGameOver || isPaused) return;

    // The first use of an axis switches to keyboard play and, during a question, gives the focus
    // to the first answer, unless the event system has a first selection of its own.
    if (!keyboardControls && (zw::Input::GetAxis("Horizontal") != 0 || zw::Input::GetAxis("Vertical") != 0)) {
        keyboardControls = true;
        if (askingQuestion && eventSystem && !eventSystem->firstSelectedGameObject && !answerObjects.empty())
            selectObject(answerObjects[0]);
    }
    // Comes after the axis test, so the pointer wins when both are used in one frame.
    if (zw::Input::GetAxisRaw("Mouse X") != 0 || zw::Input::GetAxisRaw("Mouse Y") != 0 ||
        zw::Input::GetMouseButtonDown(0) || zw::Input::touchCount() > 0)
        keyboardControls = false;

    // The round counts on its own copy, so the fields go in before the time step and come back
    // before UpdateTime reads timeLeft.
    toRound();
    round_.elapse(dt);
    fromRound();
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

// Draws the clock and ends the question when time is up. Without a timerIcon it returns at once,
// so in such a scene the time-up step is not reached from here either.
void OWLGameController::UpdateTime() {
    if (!timerIcon) return;
    if (timerBar) {
        if (timerRunning) {
            const Question* q = currentQuestionRecord();
            // The full length includes timeFactor: a 10-second question at a factor of 1.5 is
            // measured against 15 seconds.
            timerBar->fillAmount = timerFill(timeLeft, q ? q->time * timeFactor : 0.0f);
        } else {
            timerBar->fillAmount = zw::lerp(timerBar->fillAmount, 1.0f, zw::motionStep(zw::Time::deltaTime() * 10));
        }
    }
    if (timerText) timerText->text = timerRunning ? timerSeconds(timeLeft) : std::string();

    toRound();
    if (!round_.outOfTime()) return;
    const RoundEvents ev = round_.timeUp();
    // Written back before anything is shown, so that the steps below read the state after the
    // time-up.
    fromRound();
    showEnding(ev);
    playTimeUpAnimation(timerIcon);
    playSound(soundTimeUp);
    showResult();
    SaveGame();
}

// The names are copied: a load outside a frame replaces the scene, this component included, at once.
// Leaving a game discards it: it is not offered again.
void OWLGameController::Restart() {
    DiscardSavedGame();
    engine().loadScene(std::string(engine().sceneName()));
}

void OWLGameController::MainMenu() {
    DiscardSavedGame();
    engine().loadScene(std::string(mainMenuLevelName));
}

void OWLGameController::shareScreenShot() {}

// Scenes with the same highScoreName share one high score; without a name the scene's own name
// makes the key.
std::string OWLGameController::highScoreStoreKey() const {
    return highScoreKey(highScoreName.empty() ? engine().sceneName() : highScoreName);
}

// Reads a question list into questions and returns nothing on success, or a description of the
// problem. Despite the parameter's name, takeFetchedList passes the text of the response, not a
// path.
std::optional<std::string> OWLGameController::LoadXml(const std::string& xmlPath) {
    QuestionXmlOptions options;
    options.readFollowup = true;
    options.answerButtons = int(answerObjects.size());
    webPictures_.reset();
    if (!xmlWebAddress.empty()) {
        webPictures_ = std::make_shared<WebListPictures>(xmlWebAddress);
        // The function holds its own share of the picture store, so it stays valid even if
        // webPictures_ is reset meanwhile.
        options.picture = [pictures = webPictures_](size_t k, const std::string& name) { return pictures->lookUp(k, name); };
    }
    // On failure this returns before the list is stored under its address, so an unreadable one is
    // not kept; a stored list with questions lets the next start skip the download.
    if (auto problem = readQuestionXml(xmlPath, xmlRecords, questions, options)) return problem->describe();
    if (!xmlWebAddress.empty()) questionsFromWeb(xmlWebAddress) = questions;
    return std::nullopt;
}

// The controller's fields are the round's settings and its state as the scene, the state dump
// and tests see them; the round takes them before each step and gives them back after it.
void OWLGameController::toRound() {
    RoundRules& r = round_.rules;
    r.playInTurns = playInTurns;
    r.lives = lives;
    r.maximumMistakes = maximumMistakes;
    r.bonusLoss = bonusLoss;
    r.firstQuestion = firstQuestion;
    r.randomizeQuestions = randomizeQuestions;
    r.sortQuestions = sortQuestions;
    r.randomizeAnswers = randomizeAnswers;
    r.timeFactor = timeFactor;
    r.countCorrectAnswers = progressObject != nullptr;

    // A list handed over since the last step (the scene's, the wheel's, the web's) is received anew.
    if (round_.questions != questions) round_.receive(questions);
    // Written after receive, so the fields have the last word over whatever it set.
    round_.numberOfPlayers = numberOfPlayers;
    round_.currentPlayer = currentPlayer;
    round_.currentQuestion = currentQuestion;
    round_.questionsPerGroup = questionsPerGroup;
    round_.questionCount = questionCount;
    round_.questionNumber = questionNumber;
    round_.questionLimit = questionLimit;
    round_.questionLimitCount = questionLimitCount;
    round_.correctAnswers = correctAnswers;
    round_.mistakeCount = mistakeCount;
    round_.bonus = bonus;
    round_.timeLeft = timeLeft;
    round_.askingQuestion = askingQuestion;
    round_.timerRunning = timerRunning;
    round_.highScore = highScore;
    // The field knows only yes or no. If it says over, an ending the round already has, such as
    // Victory, is kept, and a plain GameOver is put in only when there is none.
    if (!isGameOver) round_.ending = RoundEnding::None;
    else if (!round_.isGameOver()) round_.ending = RoundEnding::GameOver;

    const size_t slots = players ? players->size() : 0;
    round_.players.resize(slots);
    for (size_t i = 0; i < slots; ++i) {
        const Player& from = (*players)[i];
        RoundPlayer& to = round_.players[i];
        to.score = from.scoreCount;
        to.lives = from.lives;
        to.livesEndGame = from.livesBar != nullptr;
    }
}

// Copies the state back after a step; a field changed between toRound and this call is
// overwritten. The rules stay out, as the fields are their source.
void OWLGameController::fromRound() {
    questions = round_.questions;
    numberOfPlayers = round_.numberOfPlayers;
    currentPlayer = round_.currentPlayer;
    currentQuestion = round_.currentQuestion;
    questionsPerGroup = round_.questionsPerGroup;
    questionCount = round_.questionCount;
    questionNumber = round_.questionNumber;
    questionLimit = round_.questionLimit;
    questionLimitCount = round_.questionLimitCount;
    correctAnswers = round_.correctAnswers;
    mistakeCount = round_.mistakeCount;
    bonus = round_.bonus;
    timeLeft = round_.timeLeft;
    askingQuestion = round_.askingQuestion;
    timerRunning = round_.timerRunning;
    highScore = round_.highScore;
    isGameOver = round_.isGameOver();
    const size_t slots = players ? std::min(players->size(), round_.players.size()) : 0;
    for (size_t i = 0; i < slots; ++i) {
        (*players)[i].scoreCount = round_.players[i].score;
        (*players)[i].lives = round_.players[i].lives;
    }
}

// An ending the round has just decided: the interstitial step, then its sequence.
void OWLGameController::showEnding(const RoundEvents& ev) {
    if (ev.ended == RoundEnding::None) return;
    // A due ad that is not loaded is only requested, for a later ending; a loaded one appears only
    // if the round also says show.
    if (ev.ad.due) {
        zw::Ads& ads = zw::ads();
        if (!ads.isLoaded(interstitial)) ads.loadInterstitial(interstitial, request);
        else if (ev.ad.show) ads.showInterstitial(interstitial);
    }
    StartCoroutine(ev.ended == RoundEnding::Victory ? Victory(0) : GameOver(1));
}

// Null when there is no list or currentQuestion is outside it, so callers have to check. The
// pointer goes into the list itself and must not be kept across a reorder or a new list.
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
    // Clips are played by name, so one the animation lacks is added under its own name first; the
    // test keeps repeated calls from adding it again.
    if (!anim->state(clip->name)) anim->AddClip(clip, clip->name);
    if (queued) anim->PlayQueued(clip->name);
    else anim->Play(clip->name);
}

void OWLGameController::selectObject(zw::GameObject* o) {
    if (eventSystem) eventSystem->SetSelectedGameObject(o);
}

}  // namespace Owlery
