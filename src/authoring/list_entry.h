#pragma once
// A question as its author writes it: the texts, the answers, the picture's resource name and
// whole-number bonus and time. The game's records keep a loaded picture rather than its name,
// so the converters work on these and take them from what the game's reader read.
#include <string>
#include <vector>

#include "platform/xml/xml.h"
#include "quiz/quiz_types.h"

namespace authoring {

struct EntryAnswer {
    std::string text;
    bool correct = false;
};

struct ListEntry {
    std::string question;
    std::vector<EntryAnswer> answers;
    std::string followup;  // empty: none
    std::string image;     // the name below "Images/"; empty: no picture
    int bonus = 0;
    int time = 0;
};

// The picture name a record asks for: the text of its last "Image" child, the one the reader used.
std::string imageNameOf(const zw::XmlNode& record);

// The entries of a list as the game's reader read it (questions and their records, in step).
std::vector<ListEntry> entriesOf(const std::vector<Owlery::Types::Question>& questions,
                                 const std::vector<zw::XmlNode>& records);

}  // namespace authoring
