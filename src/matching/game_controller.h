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
// The card layout it expects (children "Text", "Image", "Text2", "SoundIcon", an animator, and
// for sound cards a one-shot sound) is described in board.cpp.
#include <string>
#include <vector>

#include "matching/pair_types.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

namespace Elkwood {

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

    void Start() override;   // the set-up step
    void Update() override;  // the per-frame step
    // While the clock runs or the score still counts up.
    bool needsFrames() const override;

    void Pause(bool showMenu);
    void Unpause();
    void SelectObject(zw::GameObject* selectedObject);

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
    // Names every card for a screen reader by its place on the board and what it shows, and
    // says whether it is picked or matched.
    void nameCards();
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
};

}  // namespace Elkwood
