// Building the board of a level: two cards per pair, the first in firstGroup and the second in
// secondGroup, both named "Pair" + the pair's list position, then mixed inside their groups.
//
// A card is a copy of the template (defaultButton): a Button with an Image of its own, children
// "Text" (label), "Image" (picture) and "Text2" (a label the builders fill but scenes keep
// hidden), optionally "SoundIcon" and an Animator with the states PairSelect, PairIdle,
// PairCorrect and PairWrong; on a picture-sound board the second card plays its pair's clip
// through its ELKPlaySound.
#include "matching/game_controller.h"
#include "components/play_sound.h"
#include "platform/core/numbers.h"
#include "platform/core/random.h"

namespace Elkwood {

using namespace zw;

namespace {

template <class T> size_t sizeOf(const ListRef<T>& list) { return list ? list->size() : 0; }

Image* imageOf(GameObject& card, const char* child) {
    GameObject* o = card.find(child);
    return o ? o->getComponent<Image>() : nullptr;
}

Text* textOf(GameObject& card, const char* child) {
    GameObject* o = card.find(child);
    return o ? o->getComponent<Text>() : nullptr;
}

void enableImage(GameObject& card, const char* child, bool on) {
    if (Image* i = imageOf(card, child)) i->setEnabled(on);
}

void enableText(GameObject& card, const char* child, bool on) {
    if (Text* t = textOf(card, child)) t->setEnabled(on);
}

void setSprite(GameObject& card, const char* child, const SpriteRef& sprite) {
    if (Image* i = imageOf(card, child)) i->sprite = sprite;
}

void setText(GameObject& card, const char* child, const std::string& text) {
    if (Text* t = textOf(card, child)) t->text = text;
}

// The name a sprite is known by: its asset name, without the folders of its path.
std::string assetName(const SpriteRef& s) {
    if (!s) return "";
    size_t slash = s->name.find_last_of('/');
    return slash == std::string::npos ? s->name : s->name.substr(slash + 1);
}

// Puts a new card into a group as a copy of the template would sit there.
void placeInGroup(GameObject& card, GameObject* group, const GameObject& templ) {
    if (!group) return;
    card.setParent(group, true);
    card.setLocalScale(templ.localScale());
    card.setPosition(templ.position());
}

}  // namespace

void ELKGameController::UpdateLevel() { buildBoard(sizeOf(pairs), &ELKGameController::fillImageText); }

void ELKGameController::UpdateLevelTextText() {
    buildBoard(sizeOf(pairsTextText), &ELKGameController::fillTextText);
}

void ELKGameController::UpdateLevelImageSound() {
    buildBoard(sizeOf(pairsImageSound), &ELKGameController::fillImageSound);
}

void ELKGameController::UpdateLevelImageImage() {
    buildBoard(sizeOf(pairsImageImage), &ELKGameController::fillImageImage);
}

void ELKGameController::buildBoard(size_t listSize, CardFill fill) {
    if (levelText) levelText->text = levelNamePrefix + " " + formatInt(currentLevel);
    if (!defaultButton || listSize == 0) return;
    defaultButton->setActive(false);

    pairsArray.assign(size_t(std::max(0, 2 * pairsCount)), nullptr);
    boardStart_ = currentPair;
    matched_.clear();
    const int limit = currentPair + pairsCount;
    size_t slot = 0;
    index = currentPair;
    for (;;) {
        if (index >= int(listSize)) break;
        GameObject* card = engine().instantiate(*defaultButton);
        if (auto* button = card->getComponent<Button>())
            button->onClick.AddListener([this, card](const Arg&) { SelectObject(card); });
        if (firstOfPair) {
            placeInGroup(*card, firstGroup, *defaultButton);
            (this->*fill)(*card, true);
            card->name = "Pair" + formatInt(index);
            firstOfPair = false;
            index -= 1;  // the next pass makes the second card of the same pair
        } else {
            placeInGroup(*card, secondGroup, *defaultButton);
            (this->*fill)(*card, false);
            card->name = "Pair" + formatInt(index);
            firstOfPair = true;
            currentPair += 1;
            pairsLeft += 1;
        }
        card->setActive(true);
        if (eventSystem) eventSystem->SetSelectedGameObject(card);
        if (slot < pairsArray.size()) pairsArray[slot] = card;
        if (currentPair >= limit) break;
        slot += 1;
        index += 1;
    }
    firstOfPair = true;
    mixBoard();
}

void ELKGameController::mixBoard() {
    const int length = int(pairsArray.size());
    for (int k = length - 1; k >= 1; --k) {
        int a = Random::range(0, k);
        if (GameObject* card = pairsArray[size_t(a)]) card->setAsFirstSibling();
        int b = Random::range(0, k);
        if (GameObject* card = pairsArray[size_t(b)]) card->setAsLastSibling();
    }
}

void ELKGameController::fillImageText(GameObject& card, bool first) {
    const SpriteRef& s = (*pairs)[size_t(index)];
    if (first) {
        if (auto* own = card.getComponent<Image>()) own->setEnabled(true);
        setSprite(card, "Image", s);
        enableText(card, "Text", false);
        setText(card, "Text2", "Text1");
    } else {
        enableImage(card, "Image", false);
        enableText(card, "Text", true);
        setText(card, "Text", assetName(s));
        setText(card, "Text2", "Text2");
    }
}

void ELKGameController::fillTextText(GameObject& card, bool first) {
    const Types::PairTextText& p = (*pairsTextText)[size_t(index)];
    enableImage(card, "Image", false);
    enableText(card, "Text", true);
    setText(card, "Text", first ? p.firstText : p.secondText);
    setText(card, "Text2", p.firstText);
}

void ELKGameController::fillImageSound(GameObject& card, bool first) {
    const Types::PairImageSound& p = (*pairsImageSound)[size_t(index)];
    enableImage(card, "Image", first);
    setSprite(card, "Image", p.image);
    enableText(card, "Text", false);
    if (first) {
        enableImage(card, "SoundIcon", false);
        if (auto* button = card.getComponent<Button>()) button->interactable = false;
    } else {
        if (auto* sound = card.getComponent<ELKPlaySound>()) sound->sound = p.sound;
    }
}

void ELKGameController::fillImageImage(GameObject& card, bool first) {
    const Types::PairImageImage& p = (*pairsImageImage)[size_t(index)];
    enableImage(card, "Image", true);
    setSprite(card, "Image", first ? p.firstImage : p.secondImage);
    enableText(card, "Text", false);
    enableImage(card, "SoundIcon", false);
}

}  // namespace Elkwood
