#pragma once
// Sits on the level-select screen after LevelScript. When the screen starts, once the ladder has
// opened the earned levels, it writes how many levels are open ("已開啟 5/43") and, on each open
// level's row, that level's best score ("最高分 2725", read from the level's high-score key).
// A row is one child of `rows` with a button and a scene loader naming its level; its text child
// "Score" receives the score, and stays empty while the row is locked.
#include "platform/core/component.h"

class LevelListInfo : public zw::Component {
public:
    zw::GameObject* rows = nullptr;       // the list's content, one child per level
    zw::GameObject* openCount = nullptr;  // a text

    static void describe(zw::TypeBuilder<LevelListInfo>& b);
    void Start() override;
};
