#pragma once
// OWLGameController runs a quiz scene: the question list, the players, the timer, the bonus, the
// counters and the screens. The rules are its round's (quiz/round.h): every step asks the round
// what happens and then shows it. Its operations are split by topic:
//   controller_setup.cpp   set-up, the start sequence, the per-frame step, small operations
//   question_cycle.cpp     ordering, asking, judging, revealing
//   players_endings.cpp    player slots, lives, game over and victory
//   xml_reader.cpp         reading question lists
//   resume.cpp             the game in progress saved as it settles, and taken back (menus/saved_game.h)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/saved_game.h"
#include "platform/ads/ad_fields.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/ui/widgets.h"
#include "platform/web/web_request.h"
#include "quiz/quiz_types.h"
#include "quiz/round.h"

namespace Owlery {
class WebListPictures;
}

namespace Owlery {

// The line the error screen adds for a failed question-list fetch, from the fetch's error text.
std::string xmlLoadErrorMessage(const std::string& error);

// A quiz game's state in a saved game (SavedGame::state), for the state dump.
nlohmann::ordered_json describeSavedQuiz(std::string_view state);

class OWLGameController : public zw::Component {
public:
    using Question = Types::Question;
    using Answer = Types::Answer;
    using Player = Types::Player;

    zw::EventSystem* eventSystem = nullptr;
    zw::ListRef<Player> players;
    int currentPlayer = 0;
    bool playInTurns = true;
    float lives = 3;
    float livesBarWidth = 128;
    int numberOfPlayers = 4;
    zw::GameObject* playersObject = nullptr;
    zw::GameObject* questionObject = nullptr;
    zw::GameObject* imageObject = nullptr;
    zw::GameObject* videoObject = nullptr;
    zw::GameObject* textObject = nullptr;
    zw::GameObject* followupObject = nullptr;
    std::vector<zw::GameObject*> answerObjects;
    bool randomizeAnswers = true;
    int currentAnswer = 0;
    std::vector<std::string> tempAnswers;
    zw::ListRef<Question> questions;
    // The list read from a web address, kept for the rest of the run (in the engine context) so
    // that a level's list is fetched once; each address has its own. Empty until it is read.
    static zw::ListRef<Question>& questionsFromWeb(const std::string& address);
    int firstQuestion = 1;
    int currentQuestion = -1;
    bool askingQuestion = false;
    bool randomizeQuestions = true;
    bool sortQuestions = true;
    int questionsPerGroup = 2;
    int defaultQuestionsPerGroup = 0;
    int questionCount = 0;
    int questionNumber = 0;
    zw::GameObject* progressObject = nullptr;
    zw::GameObject* progressTabObject = nullptr;
    zw::GameObject* progressTextObject = nullptr;
    float progressTabSize = 0;
    int questionLimit = 0;
    int questionLimitCount = 0;
    int correctAnswers = 0;
    int maximumMistakes = 2;
    int mistakeCount = 0;
    float timeLeft = 10;
    bool timerRunning = false;
    float bonus = 0;
    float bonusLoss = 0.5f;
    float highScore = 0;
    float imageCloseupZoom = 0;
    std::string xmlWebAddress;
    float xmlLoadTimeout = 3;
    zw::GameObject* xmlLoadErrorCanvas = nullptr;
    std::vector<zw::XmlNode> xmlRecords;
    zw::GameObject* bonusObject = nullptr;
    zw::GameObject* startCanvas = nullptr;
    zw::GameObject* timerIcon = nullptr;
    zw::Image* timerBar = nullptr;
    zw::Text* timerText = nullptr;
    zw::GameObject* gameOverCanvas = nullptr;
    zw::GameObject* victoryCanvas = nullptr;
    zw::GameObject* largerImageCanvas = nullptr;
    bool isGameOver = false;
    std::string mainMenuLevelName = "ZW_StartMenu";
    zw::AnimationClipRef animationShow;
    zw::AnimationClipRef animationHide;
    zw::AnimationClipRef animationCorrect;
    zw::AnimationClipRef animationWrong;
    zw::AnimationClipRef animationQuestion;
    zw::AudioClipRef soundQuestion;
    zw::AudioClipRef soundCorrect;
    zw::AudioClipRef soundWrong;
    zw::AudioClipRef soundTimeUp;
    zw::AudioClipRef soundGameOver;
    zw::AudioClipRef soundVictory;
    std::string soundSourceTag = "GameController";
    zw::GameObject* soundSource = nullptr;
    bool isPaused = false;
    int index = 0;
    int indexB = 0;
    bool keyboardControls = false;
    zw::InterstitialHandle interstitial;
    zw::AdRequest request;
    // The name the high score is kept under; empty: the scene's name. A list that the player
    // brings keeps its own, so that it never opens a level.
    std::string highScoreName;

    // --- beyond the layout the game started with; each changes nothing at its default ---
    // Every question's time is multiplied by this (the player's "more time" raises it at set-up).
    float timeFactor = 1;
    // Between two players' turns, show handOffCanvas (its child "Text" names the next player)
    // and ask the next question only once it has been closed. Switched on at set-up by the
    // player's hand-off setting.
    bool handOff = false;
    zw::GameObject* handOffCanvas = nullptr;
    // The line the error screen adds when the web list ran out of time (WebRequest::timedOut);
    // empty: the line for any other failure. A list the player brings, which may be large and
    // come over a slow phone network, says that it was too slow rather than not found.
    std::string xmlTimedOutMessage;

    static void describe(zw::TypeBuilder<OWLGameController>& b);

    // --- set-up, start and main loop ---
    void Start() override;
    void Update() override;
    // While the clock runs or anything still glides towards where it goes.
    bool needsFrames() const override;
    zw::Task StartGame();
    void SetNumberOfPlayers(float setValue);
    void UpdateScore();
    void UpdateTime();
    void Restart();
    void MainMenu();
    void shareScreenShot();

    // --- question lists ---
    // The longest a web question list may take to arrive: `xmlLoadTimeout` seconds when above 0.
    static constexpr float kDefaultXmlLoadTimeLimit = 20;
    float xmlLoadTimeLimit() const;
    // The start sequence's web fetch of the list while it is under way, else null.
    const zw::WebRequest* listFetch() const { return fetch_.get(); }
    // Reads question-list XML text into `questions` (the argument is the document itself).
    // Returns the parser's description of the problem when the text cannot be read.
    std::optional<std::string> LoadXml(const std::string& xmlPath);

    // --- question cycle ---
    void SetQuestionList();
    zw::ListRef<Question> ShuffleQuestions(zw::ListRef<Question> list);
    zw::ListRef<Answer> ShuffleAnswers(zw::ListRef<Answer> list);
    zw::Task AskQuestion(bool animateQuestion);
    void ChooseAnswer(int answerIndex);
    void ShowResult(bool isCorrectAnswer);
    zw::Task ResetQuestion(float delay);
    zw::Task RevealImage(float revealTime);
    void ShowLargerImage();
    void SetQuestions(zw::ListRef<Question> setValue);
    void SkipQuestion();

    // --- players and endings ---
    void UpdatePlayers();
    void Updatelives();
    zw::Task GameOver(float delay);
    zw::Task Victory(float delay);

    // The round this controller plays: the rules and state behind the fields above, and the
    // record of the questions asked in it (the answer review reads it).
    const Round& round() const { return round_; }

    // --- the game in progress, saved as it settles (resume.cpp) ---
    // A game of this controller begins (its start, or the wheel's first result): a game saved
    // before, of any kind, is discarded, and this one is saved from now on.
    void beginSaving();
    // Writes the game in progress to the store: nothing before it has begun or once it is over.
    void SaveGame();
    // The player has left the game (Restart, MainMenu): its saved game goes.
    void DiscardSavedGame();
    // The wheel's part of the game being taken back, for the wheel's set-up; null when none.
    const std::string* wheelToResume() const;

private:
    bool gliding_ = false;  // the last Update moved something towards its place
    // The question at `currentQuestion`, or null when the index is outside the list.
    Question* currentQuestionRecord();
    Player* currentPlayerRecord();
    int answerCount(const Question* q) const;
    void playClip(zw::GameObject* target, const zw::AnimationClipRef& clip, bool queued = false);
    void playSound(const zw::AudioClipRef& clip);
    void selectObject(zw::GameObject* o);
    bool handOffDue() const;
    // The round takes the fields before a step and gives them back after it.
    void toRound();
    void fromRound();
    // What a step decided, shown.
    // `fresh`: it has just been asked (its sound plays); else it is shown again as it stood.
    void showQuestion(bool fresh = true);
    void showResult();
    void showEnding(const RoundEvents& ev);
    void showProgressRow(zw::GameObject* row, zw::GameObject* label);
    // The fetched list, read; false when there is nothing to play (the error screen says why).
    bool takeFetchedList();
    // Shows the error screen with this line added to its text.
    void showListError(const std::string& line);
    void fillScoreTexts(zw::GameObject* canvas);
    void fillPlayersTable(zw::GameObject* canvas);
    std::string highScoreStoreKey() const;

    // The list from the web address, when one is set: the run's copy, or a fetch (the start
    // screen's card says it is on its way). listReady_ is false when there is nothing to play,
    // and the error screen says why.
    zw::Task takeWebList();
    bool listReady_ = false;

    // --- saving and resuming ---
    bool saving_ = false;       // this controller's game is in progress, and saved as it goes
    std::uint32_t saves_ = 0;   // saves of it so far
    std::optional<SavedGame> resume_;  // the game to take back, from set-up until Resume has
    std::string resumeWheel_;          // ... the wheel's part of it
    zw::Task Resume();
    void endOfGame();           // an ending has shown its screen: the saved game goes, unless the wheel goes on
    bool wheelGoesOn() const;

    std::shared_ptr<zw::WebRequest> fetch_;  // the start sequence's pending web request
    std::shared_ptr<WebListPictures> webPictures_;  // the web list's own pictures, while they come
    Round round_;
};

}  // namespace Owlery
