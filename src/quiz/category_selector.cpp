/*
 * Runs a wheel that decides which category's questions the quiz plays next. Start fixes the order
 * of the categories, taken from a saved game or shuffled, clones a slice for each and calls
 * SetCategory, which turns the wheel, hands the question list to the controller and saves.
 * StartGame takes the drawn slice off and moves currentCategory on, so that number is both the
 * count of categories started and the place of the next. The saved order refers to the scene's
 * layout, which is why Start records that layout before anything reorders it.
 */
#include "quiz/category_selector.h"

#include <algorithm>
#include <any>
#include <utility>

#include "platform/anim/animation.h"
#include "platform/core/byte_codec.h"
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

namespace {
// A category as the saved game knows it: its name and its list.
std::uint64_t fingerprintOf(const Types::Category* c) {
    if (!c) return 0;
    const std::uint64_t list = c->questions ? Round::fingerprintOf(*c->questions) : 0;
    // Widened to 64 bits before the shift, or the top 17 bits of the checksum would be lost; the
    // name then covers bits 17 to 48.
    return list ^ (std::uint64_t(zw::crc32(c->categoryName)) << 17);
}
}  // namespace

void OWLCategorySelector::Start() {
    zw::Engine& e = engine();
    thisTransform = gameObject();
    // Copies the pointers, not the categories, so savedPart can later find each one's scene place
    // by address.
    asLaidOut_ = categories;
    // Taken now: playing a category puts its list in playing order, in place.
    laidOutPrints_.clear();
    for (const Types::Category* c : asLaidOut_) laidOutPrints_.push_back(fingerprintOf(c));
    if (zw::GameObject* o = e.findWithTag("GameController")) gameController = o;
    // A game taken back keeps the order and the place it had; a new one is drawn.
    const std::string* saved = controller() ? controller()->wheelToResume() : nullptr;
    // A saved part that does not fit leaves categories and currentCategory as they were, and the
    // start goes on to the shuffle.
    resumed_ = saved && takeSavedPart(*saved);
    if (!resumed_ && randomize) categories = ShuffleCategories(categories);
    if (zw::GameObject* o = e.find("CategoryWheel")) categoryWheelObject = o;
    if (zw::GameObject* o = e.find("CategoryWheel/WheelHolder/Wheel/Category")) categoryObject = o;
    if (zw::GameObject* o = e.find("CategoryWheel/Pointer")) wheelPointer = o;
    if (categoryWheelObject && categoryObject) BuildWheel();
    if (resumed_) {
        // Places below currentCategory have been played: at 2, slices 0 and 1 go. Each pass
        // overwrites the title, so the category played last stays on it.
        for (int i = 0; i < currentCategory && i < int(categories.size()); ++i)
            if (Types::Category* played = categories[size_t(i)]) {
                if (played->categoryObject) played->categoryObject->setActive(false);
                played->alreadyUsed = true;
                if (auto* title = roundTitle ? roundTitle->getComponent<zw::Text>() : nullptr)
                    title->text = played->categoryName;
            }
        handOverVictory();
    } else if (controller()) {
        controller()->beginSaving();  // the wheel's first result begins its game
    }
    // Last, because it needs the final order and the slice angle, and because it saves:
    // beginSaving has to come first.
    SetCategory(currentCategory);
}

OWLGameController* OWLCategorySelector::controller() const {
    return gameController ? gameController->getComponent<OWLGameController>() : nullptr;
}

void OWLCategorySelector::BuildWheel() {
    const int n = int(categories.size());
    if (n == 0) return;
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
        // Slice k stands at k times sliceAngle; SetCategory turns the wheel back by the same
        // amount, so both must use one angle.
        slice->setRotation(sliceAngle * float(index));
        // A null category keeps a bare slice, so the angles of those after it still match their
        // places.
        if (!category) continue;
        if (zw::GameObject* part = slice->find("Slice"))
            if (auto* image = part->getComponent<zw::Image>()) {
                image->color = category->categoryColor;
                image->fillAmount = sliceSize;
            }
        if (zw::GameObject* part = slice->find("Text"))
            if (auto* text = part->getComponent<zw::Text>()) text->text = category->categoryName;
        category->categoryObject = slice;
        if (zw::GameObject* icon = slice->find("Icon")) {
            if (auto* image = icon->getComponent<zw::Image>()) image->sprite = category->categoryIcon;
            // The icon moves half a slice round the wheel's centre: with 4 categories, 45 of the
            // slice's 90 degrees.
            icon->rotateAround(centre, sliceAngle * 0.5f);
        }
    }
    categoryObject->setActive(false);
}

void OWLCategorySelector::OnEnable() { SetCategory(currentCategory); }

void OWLCategorySelector::SetCategory(int setValue) {
    if (!categoryWheelObject) return;
    // The turn is negative to undo the slice's own angle: with 4 categories and currentCategory 2,
    // the slice sits at 180 and the wheel turns by -180, a sum of 0.
    if (zw::GameObject* wheel = categoryWheelObject->find("WheelHolder/Wheel"))
        wheel->setLocalRotation(-(float(currentCategory) * sliceAngle));
    if (auto* animation = categoryWheelObject->getComponent<zw::Animation>()) animation->Play();
    // The name waits until the wheel has come to rest (Update).
    if (pickedText) pickedText->setActive(false);
    // Past the last category there is nothing left to send.
    if (!gameController || setValue < 0 || setValue >= int(categories.size()) || !categories[setValue]) return;
    // std::any keeps the exact type, so the receiver must ask for the very list type that
    // questions has.
    zw::sendMessage(*gameController, "SetQuestions", std::any(categories[setValue]->questions));
    if (OWLGameController* c = controller()) c->SaveGame();  // the wheel's result
}

// pickedText being hidden is itself the flag: SetCategory hides it, Update shows it, and then this
// turns false and no more frames are asked for.
bool OWLCategorySelector::nameWaits() const {
    return pickedText && !pickedText->activeSelf() && categoryWheelObject && currentCategory >= 0 &&
           currentCategory < int(categories.size()) && categories[currentCategory];
}

void OWLCategorySelector::Update() {
    if (!nameWaits()) return;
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
    // From here the category being played is at currentCategory - 1, which categoryInPlay and
    // listInPlay rely on.
    currentCategory += 1;
    handOverVictory();
}

void OWLCategorySelector::handOverVictory() {
    // With categoriesToVictory at 3, the first two starts return here and the third, which raises
    // currentCategory to 3, hands over.
    if (currentCategory < categoriesToVictory) return;
    if (OWLGameController* c = controller()) {
        c->victoryCanvas = victoryCanvas;
        c->soundVictory = soundVictory;
    }
}

// Writes the category count, one 8-byte fingerprint per category, the count again, each wheel
// place as an index into the scene's order, and currentCategory. takeSavedPart reads the same
// sequence, so change both together.
std::string OWLCategorySelector::savedPart() const {
    zw::ByteWriter o;
    o.varint(asLaidOut_.size());
    for (std::uint64_t print : laidOutPrints_) o.fixed(print, 8);
    o.varint(categories.size());
    // Scene order A, B, C shuffled to C, A, B is written as 2, 0, 1. A category not found gives
    // the size of asLaidOut_, which takeSavedPart turns down.
    for (const Types::Category* c : categories)
        o.varint(size_t(std::find(asLaidOut_.begin(), asLaidOut_.end(), c) - asLaidOut_.begin()));
    o.integer(currentCategory);
    // o.s is a member, which a plain return would copy.
    return std::move(o.s);
}

// Works on locals and assigns the members only at the end, so a false return changes nothing.
// categories must still be in scene order here, since the saved indices refer to it.
bool OWLCategorySelector::takeSavedPart(const std::string& bytes) {
    zw::ByteReader in{bytes};
    const size_t n = categories.size();
    if (in.count() != n) return false;
    for (std::uint64_t print : laidOutPrints_)
        if (in.fixed(8) != print) return false;
    if (in.count() != n) return false;
    std::vector<Types::Category*> order;
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
        const std::uint64_t k = in.varint();
        // Each index must be in range and come only once, which makes the n of them a full
        // permutation.
        if (k >= n || seen[size_t(k)]) return false;
        seen[size_t(k)] = true;
        order.push_back(categories[size_t(k)]);
    }
    const int next = in.integer();
    // next may equal n: then every category has been started. Leftover bytes are refused too.
    if (!in.done() || next < 0 || next > int(n)) return false;
    categories = std::move(order);
    currentCategory = next;
    return true;
}

std::string OWLCategorySelector::categoryInPlay(bool atTheWheel) const {
    const int k = atTheWheel ? currentCategory : currentCategory - 1;
    return k >= 0 && k < int(categories.size()) && categories[size_t(k)] ? categories[size_t(k)]->categoryName : "";
}

zw::ListRef<Types::Question> OWLCategorySelector::listInPlay() const {
    const int k = currentCategory - 1;
    return k >= 0 && k < int(categories.size()) && categories[size_t(k)] ? categories[size_t(k)]->questions : nullptr;
}

std::vector<Types::Category*>& OWLCategorySelector::ShuffleCategories(std::vector<Types::Category*>& list) {
    const int n = int(list.size());
    // Given even draws, picking from index on rather than from the whole list gives every order
    // the same chance. The loop variable is the member index, which ends at n.
    for (index = 0; index < n; ++index) std::swap(list[index], list[zw::Random::range(index, n)]);
    return list;
}

}  // namespace Owlery
