#include "quiz/custom_list.h"

#include <filesystem>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "quiz/list_messages.h"
#include "quiz/list_pictures.h"
#include "quiz/quiz_ui.h"
#include "quiz/xml_reader.h"

namespace Owlery {

namespace {

const zw::Registration<OWLCustomList> reg{"OWLCustomList"};

// The list of this run, kept in the engine context; like the web lists, it outlives scene loads.
// A list picked in a file picker that hands over its contents comes with them, under the file's
// name.
struct ChosenList {
    std::string list;
    std::optional<std::string> contents;
};

ChosenList& chosenOne() { return zw::engine().state<ChosenList>(); }
std::string& chosenList() { return chosenOne().list; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works byte by byte, so "%20" gives 2 * 16 + 0 = 32, a space, and a multi-byte character is
// rebuilt from several escapes. A "%" without two hex digits after it is copied as it stands.
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

QuestionXmlOptions OWLCustomList::picturesBeside(const std::string& listFile) {
    QuestionXmlOptions options;
    options.picture = [folder = pictureFolderOf(listFile)](size_t, const std::string& name) {
        return findListPicture(name, folder);
    };
    return options;
}

void OWLCustomList::describe(zw::TypeBuilder<OWLCustomList>& b) {
    b.field("controller", &OWLCustomList::controller).field("titleLabels", &OWLCustomList::titleLabels);
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool OWLCustomList::isWebAddress(const std::string& list) {
    return list.rfind("http://", 0) == 0 || list.rfind("https://", 0) == 0;
}

bool OWLCustomList::choose(const std::string& fileOrAddress, std::string& why) {
    chosenOne().contents.reset();
    if (isWebAddress(fileOrAddress)) {
        chosenList() = fileOrAddress;
        return true;
    }
    std::error_code ec;
    const std::string path = std::filesystem::absolute(fileOrAddress, ec).lexically_normal().string();
    if (auto reason = unopenableInWords(ec ? fileOrAddress : path)) {
        why = fileOrAddress + "：" + *reason;
        return false;
    }
    std::vector<zw::XmlNode> records;
    zw::ListRef<Types::Question> questions;
    if (auto problem = readQuestionListFile(ec ? fileOrAddress : path, records, questions, picturesBeside(path))) {
        why = fileOrAddress + "：" + describeInWords(*problem);
        return false;
    }
    chosenList() = ec ? fileOrAddress : path;
    return true;
}

const std::string& OWLCustomList::chosen() { return chosenList(); }

void OWLCustomList::open(const zw::OpenedFile& file) {
    if (file.contents) {
        chosenOne() = {std::filesystem::path(file.file).filename().string(), file.contents};
    } else {
        std::error_code ec;
        const std::string path = std::filesystem::absolute(file.file, ec).lexically_normal().string();
        chosenOne() = {ec ? file.file : path, std::nullopt};
    }
    // As a scene loader's button does: a paused game's time runs again in the new scene.
    zw::Time::setTimeScale(1);
    zw::engine().loadScene(kSceneName);
}

std::string OWLCustomList::titleOf(const std::string& list) {
    std::string name = list;
    if (isWebAddress(list)) {
        // The query goes first, since a slash inside it would mislead the search for the last
        // part: "lists/my%20quiz.xml?v=a/b" ends up as "my quiz".
        name = name.substr(0, name.find_first_of("?#"));
        while (!name.empty() && name.back() == '/') name.pop_back();
        name = percentDecoded(name.substr(name.rfind('/') + 1));
    }
    return std::filesystem::path(name).stem().string();
}

// Uses the whole path or address, not the title, so files of the same name in different folders
// keep separate scores.
std::string OWLCustomList::highScoreNameOf(const std::string& list) { return std::string(kSceneName) + ":" + list; }

void OWLCustomList::Awake() {
    const std::string& list = chosen();
    if (list.empty()) {
        zw::logError("No question list was chosen for this scene (zwquiz --list FILE|URL)");
        return;
    }
    for (zw::GameObject* label : titleLabels) setText(label, titleOf(list));
    if (!controller) return;
    controller->highScoreName = highScoreNameOf(list);
    const std::optional<std::string>& contents = chosenOne().contents;
    if (!contents && isWebAddress(list)) {
        controller->xmlWebAddress = list;
        return;
    }
    std::vector<zw::XmlNode> records;
    zw::ListRef<Types::Question> questions;
    // A list read when the run began may have changed since; one opened in the game is read here
    // first. Either way its author learns on screen what is wrong with it.
    std::optional<zw::XmlError> problem;
    if (contents) {
        problem = readQuestionXml(*contents, records, questions, {});
    } else if (auto why = unopenableInWords(list)) {
        problem = zw::XmlError{"cannot be opened", 0, 0};
        unreadable_ = *why;
    } else {
        problem = readQuestionListFile(list, records, questions, picturesBeside(list));
    }
    if (problem) {
        zw::logError("The question list " + list + " could not be read: " + problem->describe());
        if (unreadable_.empty()) unreadable_ = describeInWords(*problem);
        return;
    }
    controller->questions = questions;
}

void OWLCustomList::Start() {
    // After the controller's set-up, which hides the error screen and shows the start screen.
    if (unreadable_.empty() || !controller) return;
    if (controller->startCanvas) controller->startCanvas->setActive(false);
    if (controller->xmlLoadErrorCanvas) {
        controller->xmlLoadErrorCanvas->setActive(true);
        // What the log says, and below it what is wrong, in the words check uses.
        appendChildText(controller->xmlLoadErrorCanvas, "Text", "Question list can't be read\n" + unreadable_);
    }
}

}  // namespace Owlery
