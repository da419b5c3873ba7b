#pragma once
// The answer review of a finished game: one row per question asked, in order, with the answers
// picked (or 超時), the right answers and the follow-up, in a scroll view. Rows are copies of a
// hidden template row; its children "Number/Text", "Question", "Picked", "Right" and "Followup"
// receive the texts, and "MarkRight" or "MarkWrong" is shown by how the question went.
#include <string>

#include "platform/core/component.h"

namespace Owlery {

class OWLGameController;
struct AskedQuestion;

class OWLAnswerReview : public zw::Component {
public:
    zw::GameObject* reviewScreen = nullptr;
    zw::GameObject* content = nullptr;      // the scroll view's content; rows go below it
    zw::GameObject* rowTemplate = nullptr;  // hidden; copied once per question
    zw::GameObject* summary = nullptr;      // a text: how many were right
    zw::GameObject* closeButton = nullptr;  // selected when the review opens, for keys
    std::string gameControllerTag = "GameController";

    static void describe(zw::TypeBuilder<OWLAnswerReview>& b);

    // Fills the rows from the quiz controller's record of this game and shows the screen.
    void Show();
    void Hide();
    int rowCount() const;

private:
    void fillRow(zw::GameObject& row, int number, const AskedQuestion& asked, bool severalPlayers,
                 const OWLGameController& controller) const;
};

}  // namespace Owlery
