/*
 * Walks the children of `rows` once at start, taking a button's `interactable` as the mark of an
 * open level and its loader's `levelName` as the way to the stored score. The two tallies are
 * written last.
 */
#include "menus/level_list_info.h"

#include "components/controller_helpers.h"
#include "menus/scene_loader.h"
#include "platform/core/numbers.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"
#include "quiz/quiz_ui.h"

namespace {
const zw::Registration<LevelListInfo> reg{"LevelListInfo"};
using Owlery::setText;
}  // namespace

void LevelListInfo::describe(zw::TypeBuilder<LevelListInfo>& b) {
    b.field("rows", &LevelListInfo::rows).field("openCount", &LevelListInfo::openCount);
}

void LevelListInfo::Start() {
    if (!rows) return;
    int open = 0, levels = 0;
    for (zw::GameObject* row : rows->children()) {
        auto* button = row->getComponent<zw::Button>();
        auto* loader = row->getComponent<SceneLoaderBase>();
        // A child lacking either component is no level: it enters neither tally, and its texts
        // stay as they are.
        if (!button || !loader) continue;
        ++levels;
        if (!button->interactable) {
            setText(row->find("Score"), "");
            continue;
        }
        ++open;
        setText(row->find("Score"), "最高分 " + zw::formatPoints(readHighScore(highScoreKey(loader->levelName))));
    }
    setText(openCount, "已開啟 " + zw::formatInt(open) + "/" + zw::formatInt(levels));
}
