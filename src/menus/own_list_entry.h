#pragma once
// The level list's 「自己的題目」 entry: a list of the player's own. Where the game can pick a
// file (a browser page), the entry opens the picker for a question list, and the picked list
// plays (OWLListDrop opens it); elsewhere (a window, which takes a list file dropped on it) it
// shows `howTo`, which says how, until its close button or the back key closes it (the screen's
// back button, which the back key presses, waits meanwhile). The entry's `hint` line says which
// of the two it does.
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

class OwnListEntry : public zw::Component {
public:
    zw::GameObject* howTo = nullptr;        // the panel that says how (hidden)
    zw::GameObject* hint = nullptr;         // a text on the entry
    zw::GameObject* closeButton = nullptr;  // selected while the panel shows
    zw::Button* backButton = nullptr;       // the screen's back button, which waits meanwhile
    std::string accept = ".xml,text/xml,application/xml";
    zw::AudioClipRef soundOpen;  // the click of the entry and of the panel's close button
    std::string soundSourceTag;

    static void describe(zw::TypeBuilder<OwnListEntry>& b);
    void Start() override;
    void LateUpdate() override;
    bool needsFrames() const override { return false; }  // acts on a key's release only

    void Open();
    void Close();

private:
    zw::GameObject* soundSource_ = nullptr;
};
