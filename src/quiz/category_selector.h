#pragma once
// The category wheel: one coloured slice per category, turned so that the category to play next
// sits under the pointer. It hands that category's questions to the quiz controller (the object
// tagged "GameController") with "SetQuestions", starts the quiz with "StartGame" when the wheel's
// start button is pressed, takes played categories off the wheel, and after categoriesToVictory
// categories gives the controller its own final victory screen and sound.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "quiz/quiz_types.h"

namespace Owlery {

class OWLGameController;

class OWLCategorySelector : public zw::Component {
public:
    zw::GameObject* categoryWheelObject = nullptr;  // "CategoryWheel"
    zw::GameObject* wheelPointer = nullptr;         // "CategoryWheel/Pointer"
    zw::GameObject* categoryObject = nullptr;       // template slice "CategoryWheel/WheelHolder/Wheel/Category"
    zw::GameObject* thisTransform = nullptr;
    zw::GameObject* gameController = nullptr;
    std::vector<Types::Category*> categories;
    int currentCategory = 0;
    zw::GameObject* currentCategoryObject = nullptr;
    float sliceSize = 0;
    float sliceAngle = 0;
    int categoriesToVictory = 3;
    zw::GameObject* victoryCanvas = nullptr;
    zw::AudioClipRef soundVictory;
    bool randomize = true;
    int index = 0;
    // Beyond the wheel itself; each does nothing while empty. The drawn category's name shows in
    // pickedText once the wheel has come to rest, and becomes the text of roundTitle (the quiz's
    // title) when that category starts.
    zw::GameObject* pickedText = nullptr;
    zw::GameObject* roundTitle = nullptr;

    static void describe(zw::TypeBuilder<OWLCategorySelector>& b);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Frames are needed only while a drawn name waits for the wheel to come to rest (the wheel's
    // animation asks for its own frames while it turns).
    bool needsFrames() const override { return nameWaits(); }

    void SetCategory(int setValue);
    void StartGame();
    // Shuffles in place (each place swapped with a random one at or after it) and returns the array.
    std::vector<Types::Category*>& ShuffleCategories(std::vector<Types::Category*>& list);

    // --- the game in progress (the quiz controller saves and takes back the rest) ---
    // The wheel's part of a saved game: each category of the scene, as laid out, by its name and
    // list; their order on this wheel; and the next one to play.
    std::string savedPart() const;
    // Whether the set-up took its order and place from the game being taken back.
    bool resumed() const { return resumed_; }
    // The name of the category played now (the one started last), or at the wheel the one drawn.
    std::string categoryInPlay(bool atTheWheel) const;
    // The question list of the category played now.
    zw::ListRef<Types::Question> listInPlay() const;

private:
    void BuildWheel();
    bool nameWaits() const;
    bool takeSavedPart(const std::string& bytes);
    OWLGameController* controller() const;
    // From the last category's start on, the controller ends on this wheel's victory screen.
    void handOverVictory();
    std::vector<Types::Category*> asLaidOut_;  // the scene's order, before any shuffle
    std::vector<std::uint64_t> laidOutPrints_;  // ... each by its name and its list as the scene has it
    bool resumed_ = false;
};

}  // namespace Owlery
