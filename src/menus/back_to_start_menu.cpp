/*
 * On the release of escape, quits from the start menu and loads that menu from any other scene.
 */
#include "menus/back_to_start_menu.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {
const zw::Registration<BackToStartMenu> reg{"BackToStartMenu"};
}

void BackToStartMenu::Update() {
    if (!zw::Input::GetKeyUp(zw::Key::Escape)) return;
    zw::Engine& e = zw::engine();
    if (e.sceneName() == kStartMenu) e.quit();
    else e.loadScene(kStartMenu);
}
