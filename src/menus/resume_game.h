#pragma once
// On the start menu: the entry that goes on with the game in progress, 「繼續上次的遊戲」 with the
// game's name on it (「生活常識 第 4 題」), shown while the store holds a saved game that reads
// (menus/saved_game.h). Pressed, it opens that game's scene, which takes the game back and opens
// its pause screen over it.
//
// A saved game that cannot go on is dropped, never played: a record that is damaged, cut or of
// another version of the game (found here), a list the player brought that can no longer be
// read (found when pressed), a list or pair set that changed since (found by the scene, which
// comes back here). `notice` then says why in one line, in the entry's place.
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

class ResumeGame : public zw::Component {
public:
    zw::GameObject* entry = nullptr;     // the button, with a scene loader; hidden when there is no game
    zw::GameObject* gameName = nullptr;  // the label on it that names the game
    zw::GameObject* notice = nullptr;    // the label for a game that could not go on
    zw::GameObject* subtitle = nullptr;  // the menu's subtitle, which makes room for either

    static void describe(zw::TypeBuilder<ResumeGame>& b);
    void Start() override;
    void Continue();

private:
    void show(bool entryShown, const std::string& line);
};
