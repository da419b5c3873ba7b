/*
 * Runs the draw before each quiz round. Start() settles the order of the categories, builds the
 * slices and calls SetCategory(), which turns the wheel, plays its animation and sends the
 * questions on. Update() then waits for the animation to stop before it shows the drawn name.
 * StartGame() marks the category as used and moves currentCategory on, so the next OnEnable()
 * turns the wheel to the one after it. That index may run past the end of the list, so it is
 * checked before it picks a category.
 */
#include "quiz/category_selector.h"

#include <any>
#include <utility>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"

namespace Owlery {

namespace {
const zw::Registration<OWLCategorySelector> reg{"OWLCategorySelector"};
}  // namespace

void OWLCategorySelector::describe(zw::TypeBuilder<OWLCategorySelector>& b) {
    b.field("categoryWheelObject", &OWLCategorySelector::categoryWheelObject)
        .field("wheelPointer", &OWLCategorySelector::wheelPointer)
        .field("categoryObject", &OWLCategorySelector::categoryObject)
        .field("thisTransform", &OWLCategorySelector::thisTransform)
        .field("gameController", &OWLCategorySelector::gameController)
        .field("categories", &OWLCategorySelector::categories)
        .field("currentCategory", &OWLCategorySelector::currentCategory)
        .field("currentCategoryObject", &OWLCategorySelector::currentCategoryObject)
        .field("sliceSize", &OWLCategorySelector::sliceSize)
        .field("sliceAngle", &OWLCategorySelector::sliceAngle)
        .field("categoriesToVictory", &OWLCategorySelector::categoriesToVictory)
        .field("victoryCanvas", &OWLCategorySelector::victoryCanvas)
        .field("soundVictory", &OWLCategorySelector::soundVictory)
        .field("randomize", &OWLCategorySelector::randomize)
        .field("index", &OWLCategorySelector::index)
        .field("pickedText", &OWLCategorySelector::pickedText)
        .field("roundTitle", &OWLCategorySelector::roundTitle);
    b.op("SetCategory", &OWLCategorySelector::SetCategory).op("StartGame", &OWLCategorySelector::StartGame);
}

void OWLCategorySelector::Start() {
    zw::Engine& e = engine();
    thisTransform = gameObject();
    // Shuffling has to come before BuildWheel(), because a slice's angle is worked out from its
    // category's place in the list.
    if (randomize) categories = ShuffleCategories(categories);
    // Each lookup replaces the field only when it finds something, so an object assigned
    // beforehand survives a failed search.
    if (zw::GameObject* o = e.find("CategoryWheel")) categoryWheelObject = o;
    if (zw::GameObject* o = e.find("CategoryWheel/WheelHolder/Wheel/Category")) categoryObject = o;
    if (zw::GameObject* o = e.findWithTag("GameController")) gameController = o;
    if (zw::GameObject* o = e.find("CategoryWheel/Pointer")) wheelPointer = o;
    if (categoryWheelObject && categoryObject) BuildWheel();
    SetCategory(currentCategory);
}

void OWLCategorySelector::BuildWheel() {
    const int n = int(categories.size());
    if (n == 0) return;
    // The share of a full circle that one slice fills: 8 categories give 0.125 here and 45 degrees
    // below.
    sliceSize = 1.0f / float(n);
    sliceAngle = float(360 / n);  // whole degrees: 7 slices lie 51 degrees apart
    zw::GameObject* wheel = categoryWheelObject->find("WheelHolder/Wheel");
    const zw::Vec2 centre{categoryWheelObject->position().x, categoryWheelObject->position().y};
    for (index = 0; index < n; ++index) {
        Types::Category* category = categories[index];
        zw::GameObject* slice = engine().instantiate(*categoryObject, wheel);
        slice->setSizeDelta(categoryObject->sizeDelta());
        slice->setPosition(categoryObject->position());
        slice->setLocalScale(categoryObject->localScale());
        // Slice 2 of 8 lies at 90 degrees; SetCategory() turns the wheel by the same angle with
        // the opposite sign to bring it back.
        slice->setRotation(sliceAngle * float(index));
        // An empty entry still takes up its slice, so the later ones keep the angles that match
        // their index.
        if (!category) continue;
        if (zw::GameObject* part = slice->find("Slice"))
            if (auto* image = part->getComponent<zw::Image>()) {
                image->color = category->categoryColor;
                image->fillAmount = sliceSize;
            }
        if (zw::GameObject* part = slice->find("Text"))
            if (auto* text = part->getComponent<zw::Text>()) text->text = category->categoryName;
        // Remembered so that StartGame() can take this slice off the wheel.
        category->categoryObject = slice;
        if (zw::GameObject* icon = slice->find("Icon")) {
            if (auto* image = icon->getComponent<zw::Image>()) image->sprite = category->categoryIcon;
            // Half a slice further round the wheel's centre puts the icon midway across it: 22.5
            // degrees for 8 slices.
            icon->rotateAround(centre, sliceAngle * 0.5f);
        }
    }
    // Hidden only after the loop, since nothing there switches a copy on.
    categoryObject->setActive(false);
}

void OWLCategorySelector::OnEnable() { SetCategory(currentCategory); }

// setValue chooses only which questions are sent; the turn and the name shown later follow
// currentCategory. Start() and OnEnable() pass currentCategory itself, which keeps the two in
// step.
void OWLCategorySelector::SetCategory(int setValue) {
    if (!categoryWheelObject) return;
    if (zw::GameObject* wheel = categoryWheelObject->find("WheelHolder/Wheel"))
        wheel->setLocalRotation(-(float(currentCategory) * sliceAngle));
    if (auto* animation = categoryWheelObject->getComponent<zw::Animation>()) animation->Play();
    // The name waits until the wheel has come to rest (Update).
    if (pickedText) pickedText->setActive(false);
    // Past the last category there is nothing left to send.
    if (!gameController || setValue < 0 || setValue >= int(categories.size()) || !categories[setValue]) return;
    zw::sendMessage(*gameController, "SetQuestions", std::any(categories[setValue]->questions));
}

// The hidden pickedText is itself the sign that a name is due: SetCategory() hides it and Update()
// shows it, which also ends the need for frames.
bool OWLCategorySelector::nameWaits() const {
    return pickedText && !pickedText->activeSelf() && categoryWheelObject && currentCategory >= 0 &&
           currentCategory < int(categories.size()) && categories[currentCategory];
}

void OWLCategorySelector::Update() {
    if (!nameWaits()) return;
    // Without an Animation on the wheel there is nothing to wait for, and the name appears at the
    // first update.
    if (auto* animation = categoryWheelObject->getComponent<zw::Animation>(); animation && animation->isPlaying()) return;
    if (auto* label = pickedText->getComponent<zw::Text>()) label->text = "抽中：" + categories[currentCategory]->categoryName;
    pickedText->setActive(true);
}

void OWLCategorySelector::StartGame() {
    if (gameController) zw::sendMessage(*gameController, "StartGame");
    if (currentCategory >= 0 && currentCategory < int(categories.size()))
        if (Types::Category* category = categories[currentCategory]) {
            if (category->categoryObject) category->categoryObject->setActive(false);
            category->alreadyUsed = true;
            if (auto* title = roundTitle ? roundTitle->getComponent<zw::Text>() : nullptr) title->text = category->categoryName;
        }
    currentCategory += 1;
    // Counting from 0 with categoriesToVictory at 3, the third start raises currentCategory to 3,
    // so the controller has its final screen and sound before that third quiz ends.
    if (currentCategory >= categoriesToVictory && gameController)
        if (auto* controller = gameController->getComponent<OWLGameController>()) {
            controller->victoryCanvas = victoryCanvas;
            controller->soundVictory = soundVictory;
        }
}

// Places before index are settled and not drawn again. The loop counter is the member index, which
// is left at the list's length.
std::vector<Types::Category*>& OWLCategorySelector::ShuffleCategories(std::vector<Types::Category*>& list) {
    const int n = int(list.size());
    for (index = 0; index < n; ++index) std::swap(list[index], list[zw::Random::range(index, n)]);
    return list;
}

}  // namespace Owlery
