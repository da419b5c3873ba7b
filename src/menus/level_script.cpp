/*
 * Turns stored high scores into opened buttons and labels when a screen starts. Each Start first
 * finds its widgets by object name, overwriting what the fields held, then reads scores through
 * highScoreOf; a widget that is not found stays null and is skipped. On the two unlocking screens
 * one qualifying score also opens the buttons below it, so the levels in between need no score of
 * their own. The tables kButtons and kLabels run in parallel, index i standing for level i + 2.
 */
#include "menus/level_script.h"

#include <string>

#include "components/controller_helpers.h"
#include "platform/core/engine.h"
#include "platform/core/numbers.h"
#include "platform/store/prefs.h"

namespace {
const zw::Registration<LevelScript> regLevels{"LevelScript"};
const zw::Registration<LevelScriptMatching> regMatching{"LevelScriptMatching"};
const zw::Registration<HighScore> regHighScore{"HighScore"};

// The button widget of the shown scene object of that name, or null.
zw::Button* buttonNamed(const std::string& name) {
    zw::GameObject* o = zw::engine().find(name);
    return o ? o->getComponent<zw::Button>() : nullptr;
}

float highScoreOf(const std::string& sceneName) { return readHighScore(highScoreKey(sceneName)); }

// Null is accepted, so a scene that lacks one of the named buttons still gets the others opened.
void unlock(zw::Button* button) {
    if (button) button->interactable = true;
}
}  // namespace

// Pointers to members, so that describe and Start can loop over the fields by index. The order
// ties index i to the object name and to kLabels[i]: index 0 is Button2, index 41 is Button43.
zw::Button* LevelScript::*const LevelScript::kButtons[kButtonCount] = {
    &LevelScript::Button2,  &LevelScript::Button3,  &LevelScript::Button4,  &LevelScript::Button5,  &LevelScript::Button6,
    &LevelScript::Button7,  &LevelScript::Button8,  &LevelScript::Button9,  &LevelScript::Button10, &LevelScript::Button11,
    &LevelScript::Button12, &LevelScript::Button13, &LevelScript::Button14, &LevelScript::Button15, &LevelScript::Button16,
    &LevelScript::Button17, &LevelScript::Button18, &LevelScript::Button19, &LevelScript::Button20, &LevelScript::Button21,
    &LevelScript::Button22, &LevelScript::Button23, &LevelScript::Button24, &LevelScript::Button25, &LevelScript::Button26,
    &LevelScript::Button27, &LevelScript::Button28, &LevelScript::Button29, &LevelScript::Button30, &LevelScript::Button31,
    &LevelScript::Button32, &LevelScript::Button33, &LevelScript::Button34, &LevelScript::Button35, &LevelScript::Button36,
    &LevelScript::Button37, &LevelScript::Button38, &LevelScript::Button39, &LevelScript::Button40, &LevelScript::Button41,
    &LevelScript::Button42, &LevelScript::Button43,
};

// Must keep the order of kButtons. A list shorter than kButtonCount would still compile, with null
// pointers at its end that Start would then assign to a text.
const char* const LevelScript::kLabels[kButtonCount] = {
    "圓形的東西",            // 2
    "擁有巧克力口味",        // 3
    "三國演義",              // 4
    "在一般公園看得到的",    // 5
    "四字成語",              // 6
    "有輪子的",              // 7
    "被炒魷魚的原因",        // 8
    "水果類",                // 9
    "家庭電器",              // 10
    "動物類",                // 11
    "肉眼看得見",            // 12
    "大自然現象",            // 13
    "連接成語",              // 14
    "會發亮的",              // 15
    "蔬菜類",                // 16
    "何時適合戴墨鏡",        // 17
    "有牙齒",                // 18
    "電腦的功能",            // 19
    "嬰兒會哭",              // 20
    "敲到頭會痛",            // 21
    "嬰兒不適合吃的",        // 22
    "熱的物品／食物",        // 23
    "通常含有動物的食物",    // 24
    "豆制品",                // 25
    "新年祝福語",            // 26
    "一般有添加糖分的",      // 27
    "女歌手",                // 28
    "需要用兩隻手做的事情",  // 29
    "會用到電的東西",        // 30
    "會用到嘴巴的事情",      // 31
    "媽媽期望孩子",          // 32
    "什麼時候會用到火",      // 33
    "生活在海洋里",          // 34
    "運動會可以看到的",      // 35
    "紅色的東西",            // 36
    "能在天上飛的東西",      // 37
    "犯法的事情",            // 38
    "與新年有關的",          // 39
    "廚房的物品",            // 40
    "辦公室的文具用品",      // 41
    "服飾 / 首飾",           // 42
    "火車站會有的",          // 43
};

void LevelScript::describe(zw::TypeBuilder<LevelScript>& b) {
    // Registers each field under the same name as the object that Start looks up.
    for (int i = 0; i < kButtonCount; ++i) b.field("Button" + std::to_string(kFirstButton + i), kButtons[i]);
}

void LevelScript::Start() {
    for (int i = 0; i < kButtonCount; ++i) this->*kButtons[i] = buttonNamed("Button" + std::to_string(kFirstButton + i));

    // The highest level with a qualifying score; the levels below it are not read.
    int unlockLevel = 0;
    // Counts down from 42, so the first hit is the highest. Level 43's own score is not read, as
    // no button follows it.
    for (int level = kButtonCount; level >= 1; --level)
        if (highScoreOf("ZW_Game" + std::to_string(level)) >= kUnlockScore) {
            unlockLevel = level;
            break;
        }
    if (unlockLevel == 0) return;

    // Buttons of levels 2 ... unlockLevel + 1 sit at indices 0 ... unlockLevel - 1.
    for (int i = 0; i < unlockLevel; ++i) unlock(this->*kButtons[i]);
    // With unlockLevel 5 this covers indices 0 to 4: Button2 to Button6, labelled 圓形的東西 to 四字成語.
    // At the highest value, 42, the last index is 41, still inside both tables. A button with no
    // text below it is opened but gets no label.
    for (int i = 0; i < unlockLevel; ++i)
        if (zw::Button* button = this->*kButtons[i])
            if (auto* label = button->gameObject()->getComponentInChildren<zw::Text>()) label->text = kLabels[i];
}

void LevelScriptMatching::describe(zw::TypeBuilder<LevelScriptMatching>& b) {
    b.field("Button2", &LevelScriptMatching::Button2)
        .field("Button3", &LevelScriptMatching::Button3)
        .field("Button4", &LevelScriptMatching::Button4);
}

void LevelScriptMatching::Start() {
    Button2 = buttonNamed("Button2");
    Button3 = buttonNamed("Button3");
    Button4 = buttonNamed("Button4");
    // Hard, then normal, then easy: the first that qualifies opens every button up to its own.
    if (highScoreOf("ZW_GameImageImageH") >= 9000) {
        // Reached on the hard score alone: the other two are then not read, so 9000 here opens all
        // three buttons even where normal and easy were never played.
        unlock(Button2);
        unlock(Button3);
        unlock(Button4);
    } else if (highScoreOf("ZW_GameImageImageN") >= 6000) {
        unlock(Button2);
        unlock(Button3);
    } else if (highScoreOf("ZW_GameImageImageE") >= 3000) {
        unlock(Button2);
    }
}

void HighScore::describe(zw::TypeBuilder<HighScore>& b) { b.field("hs", &HighScore::hs); }

void HighScore::Start() {
    zw::GameObject* o = zw::engine().find("HighScore");
    hs = o ? o->getComponent<zw::Text>() : nullptr;
    // Without the label the score is not read at all.
    if (hs) hs->text = zw::formatPoints(highScoreOf("ZW_GameVertical"));
}
