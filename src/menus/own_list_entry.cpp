#include "menus/own_list_entry.h"

#include "components/alive.h"
#include "components/controller_helpers.h"
#include "platform/core/engine.h"
#include "platform/file_picker.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "quiz/quiz_ui.h"

namespace {
const zw::Registration<OwnListEntry> reg{"OwnListEntry"};

// Without a picker there is no way to ask for a file but to say how to bring one.
const char* const kPickHint = "從手機裡選一個題目清單檔來玩";
const char* const kDropHint = "拖一個題目清單檔到視窗上就能玩";
}  // namespace

void OwnListEntry::describe(zw::TypeBuilder<OwnListEntry>& b) {
    b.field("howTo", &OwnListEntry::howTo)
        .field("hint", &OwnListEntry::hint)
        .field("closeButton", &OwnListEntry::closeButton)
        .field("backButton", &OwnListEntry::backButton)
        .field("accept", &OwnListEntry::accept)
        .field("soundOpen", &OwnListEntry::soundOpen)
        .field("soundSourceTag", &OwnListEntry::soundSourceTag);
    b.op("Open", &OwnListEntry::Open).op("Close", &OwnListEntry::Close);
}

void OwnListEntry::Start() {
#ifdef __EMSCRIPTEN__
    Owlery::setText(hint, kPickHint);
#else
    Owlery::setText(hint, kDropHint);
#endif
    if (!soundSourceTag.empty())
        if (zw::GameObject* tagged = engine().findWithTag(soundSourceTag)) soundSource_ = tagged;
}

void OwnListEntry::LateUpdate() {
    // The back key closes the panel, and only the panel, while it shows: after the frame's
    // updates, in which the back button that the key presses still waits.
    if (howTo && howTo->activeSelf() && zw::Input::GetKeyUp(zw::Key::Escape)) Close();
}

void OwnListEntry::Open() {
    if (alive(soundSource_)) playOneShot(soundSource_, soundOpen);
    if (zw::pickFile(accept)) return;
    if (!howTo) return;
    howTo->setActive(true);
    if (backButton) backButton->interactable = false;
    if (zw::EventSystem* events = zw::EventSystem::current(); events && closeButton)
        events->SetSelectedGameObject(closeButton);
}

void OwnListEntry::Close() {
    if (alive(soundSource_)) playOneShot(soundSource_, soundOpen);
    if (howTo) howTo->setActive(false);
    if (backButton) backButton->interactable = true;
    if (zw::EventSystem* events = zw::EventSystem::current()) events->SetSelectedGameObject(gameObject());
}
