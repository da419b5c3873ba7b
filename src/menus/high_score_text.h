#pragma once
// The high-score line of the end screens. A score that the store could not keep says so, since
// the player would otherwise find it gone at the next start.
#include <string>

#include "platform/core/numbers.h"

inline std::string highScoreLine(float highScore, bool kept) {
    return "最高得分 " + zw::formatFloat(highScore) + (kept ? "" : "（無法儲存）");
}
