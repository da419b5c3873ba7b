#pragma once
// A question list that the player brings, played in the quiz layout: a file (read as a level's
// list is read) or a web address (fetched through the controller's xmlWebAddress). The layout
// is titled after the file, and the game's high score is kept under a name of the list's own,
// which no level reads, so a custom list never opens a level.
//
// The scene ZW_CustomList carries this component; which list it plays is chosen once for the
// whole run (the runner's --list), kept in the engine context, so that Restart plays the same
// list again.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input.h"
#include "quiz/game_controller.h"
#include "quiz/xml_reader.h"

namespace Owlery {

class OWLCustomList : public zw::Component {
public:
    static constexpr const char* kSceneName = "ZW_CustomList";

    OWLGameController* controller = nullptr;
    std::vector<zw::GameObject*> titleLabels;  // labels that show the list's title

    static void describe(zw::TypeBuilder<OWLCustomList>& b);

    // Chooses the list of this run: an http or https address as it is, or a file, which must
    // read as a question list (`why` says what is wrong when it does not, in words for the
    // list's author).
    static bool choose(const std::string& fileOrAddress, std::string& why);
    static const std::string& chosen();
    // Plays a file the player opened in the game (dropped on the window, or picked, with its
    // contents, in the browser's file picker): it becomes the run's list, as --list would make
    // it, and the layout loads. A list that cannot be read shows on the error screen why.
    static void open(const zw::OpenedFile& file);

    static bool isWebAddress(const std::string& list);
    // The file's name without its folder and extension ("lists/動物.xml" -> "動物"); for an
    // address, the last part of its path, percent escapes decoded.
    static std::string titleOf(const std::string& list);
    // The name the list's high score is kept under (its key is this name followed by "HighScore").
    static std::string highScoreNameOf(const std::string& list);
    // How a list file is read: its own pictures beside it first (list_pictures.h).
    static QuestionXmlOptions picturesBeside(const std::string& listFile);

    void Awake() override;
    void Start() override;

private:
    std::string unreadable_;  // why the list cannot be read, in words; empty: it can
};

}  // namespace Owlery
