/*
 * Turns a release of Escape into a press of the object's own Button; without a Button nothing
 * happens.
 */
#include "menus/back_key_press.h"

#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace {
const zw::Registration<BackKeyPress> reg{"BackKeyPress"};
}

void BackKeyPress::Update() {
    if (!zw::Input::GetKeyUp(zw::Key::Escape)) return;
    if (auto* button = gameObject()->getComponent<zw::Button>()) button->Press();
}
