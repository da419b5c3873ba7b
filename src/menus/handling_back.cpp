/*
 * Asks the engine to quit in the update that sees Escape released.
 */
#include "menus/handling_back.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {
const zw::Registration<HandlingBack> reg{"HandlingBack"};
}

void HandlingBack::Update() {
    if (zw::Input::GetKeyUp(zw::Key::Escape)) zw::engine().quit();
}
