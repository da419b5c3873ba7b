/*
 * Builds the document by appending to one string in a single pass over the entries. Each text goes
 * through escaped, which refuses nothing. The scan for characters XML forbids is separate and
 * writeListXml never calls it, so it has to come first.
 */
#include "authoring/xml_writer.h"

#include "platform/core/utf8.h"

namespace authoring {

namespace {

// Going byte by byte suits UTF-8: the bytes of a multi-byte character are all 0x80 or above and
// match no case. Quotes stay as they are, so the result fits element content, not an attribute
// value.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

void element(std::string& out, const char* indent, const char* name, std::string_view text) {
    out += indent;
    out += '<';
    out += name;
    out += '>';
    out += escaped(text);
    out += "</";
    out += name;
    out += ">\n";
}

}  // namespace

std::optional<std::size_t> firstCharacterXmlCannotHold(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // No increment here: each branch moves i itself, by one byte or one decoded character.
    for (size_t i = 0; i < text.size();) {
        if (bytes[i] >= 0x20 && bytes[i] < 0x80) {  // most of a text: printable ASCII
            ++i;
            continue;
        }
        const zw::Utf8Char c = zw::decodeUtf8At(text, i);
        i = c.end;
        const char32_t cp = c.cp;
        const bool control = cp < 0x20 && cp != U'\t' && cp != U'\n' && cp != U'\r';
        // Gives where the character starts, not where decoding stopped: "ab" followed by U+0001
        // gives 2.
        if (!c.valid || control || cp == 0xFFFE || cp == 0xFFFF) return c.begin;
    }
    return std::nullopt;
}

std::string writeListXml(const std::vector<ListEntry>& entries) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<questions>\n";
    for (const ListEntry& e : entries) {
        out += "  <record>\n";
        element(out, "    ", "Question", e.question);
        // Followup and Image are left out when empty, while Bonus and Time are written even at 0.
        if (!e.followup.empty()) element(out, "    ", "Followup", e.followup);
        if (!e.image.empty()) element(out, "    ", "Image", e.image);
        element(out, "    ", "Bonus", std::to_string(e.bonus));
        element(out, "    ", "Time", std::to_string(e.time));
        if (e.answers.empty()) {
            out += "    <Answers/>\n";
        } else {
            out += "    <Answers>\n";
            for (const EntryAnswer& a : e.answers) {
                out += a.correct ? "      <Answer correct=\"True\">" : "      <Answer correct=\"False\">";
                out += escaped(a.text);
                out += "</Answer>\n";
            }
            out += "    </Answers>\n";
        }
        out += "  </record>\n";
    }
    out += "</questions>\n";
    return out;
}

}  // namespace authoring
