#pragma once
// ELKGameController runs a matching scene: it finds its screen objects, picks the pair kind to
// play, shuffles that pair set, builds a board of cards per level, matches the cards the player
// picks, and runs the clock, the score count-up, the keyboard cursor, the pause (also when the
// game goes out of sight) and the two ends of a game (clock run out, pair set used up).
//
// Its operations are split by topic:
//   game_controller.cpp  fields, set-up, per-frame step, clock, score, pause, leaving
//   shuffle.cpp          the in-place shuffles of the four pair kinds
//   board.cpp            building a board per level and mixing its cards
//   selection.cpp        picking cards, level-up, game over and victory
//   resume.cpp           the game in progress saved as it settles, and taken back (menus/saved_game.h)
// The card layout it expects (children "Text", "Image", "Text2", "SoundIcon", an animator, and
// for sound cards a one-shot sound) is described in board.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "matching/pair_types.h"
#include "menus/saved_game.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

namespace Elkwood {

// A matching game's state in a saved game (SavedGame::state), for the state dump.
nlohmann::ordered_json describeSavedMatching(std::string_view state);

class ELKGameController : public zw::Component {
public:
    ELKGameController();
    static void describe(zw::TypeBuilder<ELKGameController>& b);

    zw::EventSystem* eventSystem = nullptr;
    std::string pairsType;
    zw::ListRef<zw::SpriteRef> pairs;
    zw::ListRef<Types::PairTextText> pairsTextText;
    zw::ListRef<Types::PairImageSound> pairsImageSound;
    zw::ListRef<Types::PairImageImage> pairsImageImage;
    zw::GameObject* defaultButton = nullptr;
    zw::GameObject* firstGroup = nullptr;
    zw::GameObject* secondGroup = nullptr;
    bool randomizePairs = true;
    float bonusPerLevel = 0;
    int currentLevel = 1;
    zw::Text* levelText = nullptr;
    std::string levelNamePrefix = "Level";
    std::vector<zw::GameObject*> pairsArray;
    int currentPair = 0;
    int pairsLeft = 0;
    int pairsCount = 4;
    int pairsIncrease = 2;
    int pairsMaximum = 8;
    bool firstOfPair = true;
    zw::GameObject* firstObject = nullptr;
    float score = 0;
    float scoreCount = 0;
    zw::Text* scoreText = nullptr;
    float highScore = 0;
    float time = 10;
    float timeLeft = 0;
    float timeBonus = 2;
    zw::GameObject* timerIcon = nullptr;
    zw::Image* timerBar = nullptr;
    zw::Text* timerText = nullptr;
    zw::GameObject* cursor = nullptr;
    zw::GameObject* pauseCanvas = nullptr;
    zw::GameObject* gameOverCanvas = nullptr;
    zw::GameObject* victoryCanvas = nullptr;
    bool isGameOver = false;
    std::string mainMenuLevelName = "ZW_StartMenu";
    zw::AudioClipRef soundSelect;
    zw::AudioClipRef soundCorrect;
    zw::AudioClipRef soundWrong;
    zw::AudioClipRef soundTimeUp;
    zw::AudioClipRef soundLevelUp;
    zw::AudioClipRef soundGameOver;
    zw::AudioClipRef soundVictory;
    std::string soundSourceTag = "Sound";
    zw::GameObject* soundSource = nullptr;
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";
    bool isPaused = false;
    zw::GameObject* buttonBeforePause = nullptr;
    int index = 0;
    zw::InterstitialHandle interstitial;
    zw::AdRequest request;
    // Beyond the layout the game started with: the game's name on the start menu's entry that
    // goes on with it (「配對遊戲 困難」, followed by the level).
    std::string gameTitle = "配對遊戲";

    void Start() override;   // the set-up step
    void Update() override;  // the per-frame step
    // While the clock runs or the score still counts up.
    bool needsFrames() const override;

    void Pause(bool showMenu);
    void Unpause();
    void SelectObject(zw::GameObject* selectedObject);

    // --- the game in progress, saved as it settles (resume.cpp) ---
    // Writes the game in progress to the store: nothing once it is over.
    void SaveGame();
    // The player has left the game (the pause's 重新開始 and 主選單, Restart, MainMenu): its saved game goes.
    void DiscardSavedGame();

private:
    bool counting_ = false;  // the last Update moved the score's count-up
    void UpdateScore();
    void UpdateTime();
    void Restart();
    void MainMenu();

    void UpdateLevel();
    void UpdateLevelTextText();
    void UpdateLevelImageSound();
    void UpdateLevelImageImage();

    zw::Task LevelUp(float delay);
    zw::Task GameOver(float delay);
    zw::Task Victory(float delay);

    zw::ListRef<zw::SpriteRef> ShuffleSpritePairs(zw::ListRef<zw::SpriteRef> list);
    zw::ListRef<Types::PairTextText> ShuffleTextTextPairs(zw::ListRef<Types::PairTextText> list);
    zw::ListRef<Types::PairImageSound> ShuffleImageSoundPairs(zw::ListRef<Types::PairImageSound> list);
    zw::ListRef<Types::PairImageImage> ShuffleImageImagePairs(zw::ListRef<Types::PairImageImage> list);

    // How a builder fills the first or the second card of the pair at list position `index`.
    using CardFill = void (ELKGameController::*)(zw::GameObject& card, bool first);
    void buildBoard(size_t listSize, CardFill fill);
    void mixBoard();
    void fillImageText(zw::GameObject& card, bool first);
    void fillTextText(zw::GameObject& card, bool first);
    void fillImageSound(zw::GameObject& card, bool first);
    void fillImageImage(zw::GameObject& card, bool first);

    void buildBoardOfKind();
    bool pairsRemainInAnyList() const;
    void playOnce(const zw::AudioClipRef& clip) const;
    void storeBetterHighScore();

    // A pause with its menu deactivates this object, which drops a level-up or an ending that is
    // waiting; these remember that one is under way, so that Unpause starts it again and the
    // player never loses the next board or the end screen.
    bool levelUpUnderway_ = false;
    bool gameOverUnderway_ = false;
    bool victoryUnderway_ = false;
    void resumeCutSequences();
    zw::GameObject* wrongPair_[2] = {nullptr, nullptr};  // the cards showing their ✗ until the next pick

    // --- saving and resuming ---
    bool saving_ = false;              // this game is in progress, and saved as it goes
    std::uint32_t saves_ = 0;          // saves of it so far
    std::vector<int> laidOut_;         // laidOut_[i]: where the pair now at i stood in the scene's list
    std::uint64_t pairsFingerprint_ = 0;  // of the pair set played, as the scene lays it out
    int boardStart_ = 0;               // the list position of the board's first pair
    std::vector<int> matched_;         // the board's pairs found so far
    // Chooses the pair kind and takes its list in the scene's order: true when there is one.
    bool choosePairs();
    // Shuffles the played list, keeping where each pair came from.
    void shufflePairs();
    // The state of a saved game put back: the list's order, the board, the score, the clock.
    bool restore(const SavedGame& game, std::string& why);
    zw::GameObject* cardOf(int pair, bool first) const;
};

}  // namespace Elkwood
