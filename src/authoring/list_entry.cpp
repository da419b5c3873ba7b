/*
 * Rebuilds author entries from a list that has been read, pairing question k with record k. Texts
 * and answers come from the question, while the picture name, bonus and time are looked up again
 * in the XML record.
 */
#include "authoring/list_entry.h"

#include "quiz/xml_reader.h"

namespace authoring {

// Each match replaces the one before: a record with Time 10 and then Time 20 gives "20". Nested
// elements of that name are not searched for.
std::optional<std::string> lastChildText(const zw::XmlNode& record, std::string_view name) {
    std::optional<std::string> text;
    for (const zw::XmlNode& child : record.children())
        if (child.isElement() && child.name() == name) text = child.textContent();
    return text;
}

std::string imageNameOf(const zw::XmlNode& record) { return lastChildText(record, "Image").value_or(""); }

std::vector<ListEntry> entriesOf(const std::vector<Owlery::Types::Question>& questions,
                                 const std::vector<zw::XmlNode>& records) {
    std::vector<ListEntry> out;
    out.reserve(questions.size());
    for (size_t k = 0; k < questions.size(); ++k) {
        const Owlery::Types::Question& q = questions[k];
        ListEntry e;
        e.question = q.question;
        e.followup = q.followup;
        // A question without a record keeps an empty picture name and zero for both numbers. A
        // record without Bonus or Time gets zero as well.
        if (k < records.size()) {
            e.image = imageNameOf(records[k]);
            // The read succeeded, so every number the record holds is a valid one.
            e.bonus = Owlery::parseStrictInt(lastChildText(records[k], "Bonus").value_or("0")).value_or(0);
            e.time = Owlery::parseStrictInt(lastChildText(records[k], "Time").value_or("0")).value_or(0);
        }
        if (q.answers)
            for (const auto& a : *q.answers) e.answers.push_back({a.answer, a.isCorrect});
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace authoring
