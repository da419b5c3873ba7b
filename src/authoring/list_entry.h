#pragma once
// A question as its author writes it: the texts, the answers, the picture's resource name and
// whole-number bonus and time. The game's records keep a loaded picture rather than its name,
// and bonus and time as 32-bit floats, which hold whole numbers exactly only up to 2^24; so the
// converters work on these, taking the texts from what the game's reader read and the picture
// name and the numbers from the record's own elements.
#include <optional>
#include <string>
#include <string_view>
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

// The text of a record's last child element of that name (the one the reader used), or nothing.
std::optional<std::string> lastChildText(const zw::XmlNode& record, std::string_view name);
// The picture name a record asks for; empty when it asks for none.
std::string imageNameOf(const zw::XmlNode& record);

// The entries of a list as the game's reader read it (questions and their records, in step).
std::vector<ListEntry> entriesOf(const std::vector<Owlery::Types::Question>& questions,
                                 const std::vector<zw::XmlNode>& records);

}  // namespace authoring
