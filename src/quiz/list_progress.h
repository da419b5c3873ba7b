#pragma once
// On the card that says a web question list is on its way: how much of it has come, once the
// first bytes are in ("已收到 120 KB／共 300 KB（40%）" when the server said how large the list
// is, "已收到 120 KB" when it did not, as for a compressed list). Until then, and after, the
// label keeps the text the scene gave it.
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "quiz/game_controller.h"

namespace Owlery {

class OWLListProgress : public zw::Component {
public:
    OWLGameController* controller = nullptr;
    zw::GameObject* label = nullptr;  // the text widget that shows the progress

    static void describe(zw::TypeBuilder<OWLListProgress>& b);
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The label's text for `received` bytes of `expected` (negative: not announced).
    static std::string progressText(std::size_t received, long long expected);

private:
    std::string authored_;  // the label's own text, for the time before anything has come
};

}  // namespace Owlery
