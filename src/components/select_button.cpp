/*
 * Moves the interface selection to a chosen object on enabling and can hold it there. OnEnable
 * notes what was selected before; with forceSelect, Update selects the chosen object again once
 * nothing living is selected; RevertSelection goes back to the noted one.
 */
#include "components/select_button.h"

#include "components/alive.h"
#include "platform/ui/widgets.h"

namespace {
const zw::Registration<Owlery::OWLSelectButton> regOwl{"OWLSelectButton"};
const zw::Registration<Elkwood::ELKSelectButton> regElk{"ELKSelectButton"};

void select(zw::EventSystem& events, zw::GameObject* o) {
    if (events.currentSelectedGameObject() == o) return;
    // For a destroyed object the selection is cleared instead of pointing at it.
    events.SetSelectedGameObject(alive(o) ? o : nullptr);
}
}  // namespace

void SelectButtonBase::describe(zw::TypeBuilder<SelectButtonBase>& b) {
    b.field("selectedButton", &SelectButtonBase::selectedButton)
        .field("previousButton", &SelectButtonBase::previousButton)
        .field("forceSelect", &SelectButtonBase::forceSelect);
    b.op("RevertSelection", &SelectButtonBase::RevertSelection);
}

void SelectButtonBase::OnEnable() {
    zw::EventSystem* events = zw::EventSystem::current();
    if (!events) return;
    // Must be read before select changes it, or RevertSelection would return to selectedButton
    // itself.
    previousButton = events->currentSelectedGameObject();
    if (alive(selectedButton)) select(*events, selectedButton);
}

void SelectButtonBase::Update() {
    zw::EventSystem* events = zw::EventSystem::current();
    if (!events || !forceSelect) return;
    zw::GameObject* current = events->currentSelectedGameObject();
    if (!alive(current)) select(*events, selectedButton);
}

void SelectButtonBase::RevertSelection() {
    zw::EventSystem* events = zw::EventSystem::current();
    if (!events) return;
    select(*events, previousButton);
}
