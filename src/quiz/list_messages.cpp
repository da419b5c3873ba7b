/*
 * Turns the English problem texts of the list reader and the XML parser, the error screen's lines
 * and errno values into Chinese sentences for the list's author. A problem text is compared with a
 * table of patterns, and the first entry that fits builds the sentence from the pieces cut out of
 * the text; the place in the list goes in front. A line already formatted for the error screen is
 * first taken apart into place and message, then follows the same path. File checks go by errno
 * instead and do not use the table. The table is the only shared state and is constant once built,
 * so the functions can be called in any order.
 */
#include "quiz/list_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace Owlery {

namespace {

// A 0-based number in the reader's text, counted from 1.
std::string fromOne(const std::string& zeroBased) {
    // stoll throws on text that does not begin with a number or does not fit a long long; such
    // text is shown as it came. "0" becomes "1".
    try {
        return std::to_string(std::stoll(zeroBased) + 1);
    } catch (...) {
        return zeroBased;
    }
}

// A message pattern: literal text with "{}" where a part of the message goes. The parts are
// found from the left, each ending where the next literal first appears, and the last one runs
// up to the literal that ends the message. Nothing, when the message does not fit the pattern.
std::optional<std::vector<std::string>> parts(std::string_view message, std::string_view pattern) {
    // A pattern with n holes gives n + 1 literals, some possibly empty: "record {}: Time '{}' is
    // not a valid integer" gives "record ", ": Time '" and "' is not a valid integer".
    std::vector<std::string_view> literals;
    for (size_t at = 0;;) {
        const size_t hole = pattern.find("{}", at);
        literals.push_back(pattern.substr(at, hole == std::string_view::npos ? std::string_view::npos : hole - at));
        if (hole == std::string_view::npos) break;
        at = hole + 2;
    }
    if (message.substr(0, literals.front().size()) != literals.front()) return std::nullopt;
    // Without holes the prefix test above has compared the whole pattern, so equal length means
    // equal text. The empty vector still counts as a fit, unlike nullopt.
    if (literals.size() == 1) {
        if (message.size() != literals.front().size()) return std::nullopt;
        return std::vector<std::string>{};
    }
    const std::string_view last = literals.back();
    // The length test comes first: it keeps the opening and closing literals from sharing
    // characters of a short message, and the subtraction from wrapping below zero.
    if (message.size() < literals.front().size() + last.size() || message.substr(message.size() - last.size()) != last)
        return std::nullopt;
    std::vector<std::string> out;
    size_t pos = literals.front().size();
    const size_t end = message.size() - last.size();
    // For "record 3: Bonus 'x' is not a valid integer", pos starts at 7 and ": Bonus '" is found
    // at 8, giving "3"; pos moves to 17, and the last part runs up to end, 18, giving "x".
    for (size_t i = 1; i + 1 < literals.size(); ++i) {
        const size_t next = message.find(literals[i], pos);
        if (next == std::string_view::npos || next > end) return std::nullopt;
        out.emplace_back(message.substr(pos, next - pos));
        pos = next + literals[i].size();
    }
    // A middle literal can begin before end and still reach into the closing literal; end - pos
    // would then wrap to a huge length.
    if (pos > end) return std::nullopt;
    out.emplace_back(message.substr(pos, end - pos));
    return out;
}

using Parts = const std::vector<std::string>&;

// One table row. The words are a plain function pointer, so the lambdas can capture nothing, and
// each may index only as many parts as its pattern has holes.
struct Translation {
    const char* pattern;
    // Builds the words from the pattern's parts.
    std::string (*words)(Parts);
    // Must not exceed the number of holes in the pattern, because problemInWords advances this far
    // into the parts.
    int numberParts = 0;  // how many of the first parts are numbers (a record's, an answer's)
};

// An empty part, a sign or a space fails.
bool isNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Ends in 的 so that the caller can add the faulty item directly: "2" gives "第 3 題的".
std::string recordWords(const std::string& k) { return "第 " + fromOne(k) + " 題的"; }

// Order counts, since the first fitting row wins; put a narrower pattern before a wider one. A
// pattern must cover the whole message, so one that ends in a hole, such as "Comment not
// terminated{}", accepts any ending, even none. The list is built on the first call and shared
// after that.
const std::vector<Translation>& translations() {
    static const std::vector<Translation> all = {
        // The reader's own problems.
        {"record {}: Bonus '{}' is not a valid integer",
         [](Parts m) {
             return recordWords(m[0]) + "加分（Bonus）「" + m[1] +
                    "」不是整數：只能寫數字，前面可以有 + 或 -，不能有小數點或逗號，也不能超過 2147483647";
         },
         1},
        {"record {}: Time '{}' is not a valid integer",
         [](Parts m) {
             return recordWords(m[0]) + "時間（Time）「" + m[1] +
                    "」不是整數：只能寫數字，前面可以有 + 或 -，不能有小數點或逗號，也不能超過 2147483647";
         },
         1},
        {"record {}: Answer {} has no attribute",
         [](Parts m) {
             // Both numbers go through fromOne: record 0, answer 1 reads as question 1, answer 2.
             return recordWords(m[0]) + "第 " + fromOne(m[1]) +
                    " 個答案沒有標出對錯：要寫成 <Answer correct=\"True\">（對）或 <Answer correct=\"False\">（錯）";
         },
         2},
        {"record {}: Answer {} attribute '{}' is not a Boolean",
         [](Parts m) { return recordWords(m[0]) + "第 " + fromOne(m[1]) + " 個答案標的「" + m[2] + "」不是 True 或 False"; },
         2},
        {"not found", [](Parts) { return std::string("找不到這個檔案"); }},
        {"cannot be opened", [](Parts) { return std::string("打不開：這不是一般的檔案，或是沒有讀取的權限"); }},
        {"cannot be read", [](Parts) { return std::string("讀不出檔案的內容"); }},
        {"is {} bytes, more than the largest list read ({} bytes)",
         [](Parts m) { return "檔案有 " + m[0] + " 個位元組，超過遊戲能讀的最大題目清單（" + m[1] + " 個位元組，64 MB）"; }},
        {"A text is longer than {} bytes",
         [](Parts m) { return "有一段文字超過 " + m[0] + " 個位元組（10 MB），遊戲讀不了這麼長的文字"; }},
        {"Entity expansion limit exceeded",
         [](Parts) { return std::string("自訂的實體（<!ENTITY>）展開後太大，或是互相引用成了迴圈"); }},
        {"Detected an entity reference loop",
         [](Parts) { return std::string("自訂的實體（<!ENTITY>）展開後太大，或是互相引用成了迴圈"); }},
        {"Document is empty", [](Parts) { return std::string("檔案是空的"); }},
        {"Document is too large", [](Parts) { return std::string("檔案太大，遊戲讀不了"); }},
        {"Document has no root element", [](Parts) { return std::string("檔案裡沒有任何元素"); }},
        {"Document is not well-formed", [](Parts) { return std::string("不是格式正確的 XML"); }},
        // The parser's common problems.
        {"Start tag expected, '<' not found",
         [](Parts) { return std::string("不是 XML 檔（開頭不是 <）；試算表要先用 zwquiz convert 轉成題目清單"); }},
        {"Opening and ending tag mismatch: {} line {} and {}",
         [](Parts m) {
             // The parts are the opening tag, its line and the closing tag, but the sentence names
             // the closing tag first. The line number is shown as it comes, without fromOne.
             return "結束標籤 </" + m[2] + "> 和第 " + m[1] + " 行的開始標籤 <" + m[0] +
                    "> 對不上（拼錯、大小寫不同，或少了一個結束標籤）";
         }},
        {"Premature end of data in tag {} line {}",
         [](Parts m) { return "檔案在第 " + m[1] + " 行的 <" + m[0] + "> 還沒結束時就結束了：少了 </" + m[0] + ">"; }},
        {"Couldn't find end of Start Tag {} line {}",
         [](Parts m) { return "第 " + m[1] + " 行的開始標籤 <" + m[0] + " 沒有用 > 結束"; }},
        {"xmlParseEntityRef: no name", [](Parts) { return std::string("文字裡有單獨的 &，要寫成 &amp;"); }},
        {"EntityRef: expecting ';'",
         [](Parts) { return std::string("& 後面的名稱沒有用 ; 結束；文字裡的 & 要寫成 &amp;"); }},
        {"StartTag: invalid element name", [](Parts) { return std::string("文字裡有單獨的 <，要寫成 &lt;"); }},
        {"Entity '{}' not defined",
         [](Parts m) { return "用了 XML 沒有的 &" + m[0] + ";（例如 &nbsp;）：直接寫出那個字，或寫成 &amp;" + m[0] + ";"; }},
        {"Extra content at the end of the document",
         [](Parts) { return std::string("根元素結束後還有東西，例如有兩個根元素：整份清單要包在同一個元素裡"); }},
        {"Unescaped '<' not allowed in attributes values", [](Parts) { return std::string("屬性值裡有 <，要寫成 &lt;"); }},
        {"AttValue: \" or ' expected", [](Parts) { return std::string("屬性值要用引號括起來，例如 correct=\"True\""); }},
        {"attributes construct error",
         [](Parts) { return std::string("屬性寫錯了：要寫成 名稱=\"值\"，例如 correct=\"True\""); }},
        {"Specification mandates value for attribute {}",
         [](Parts m) { return "屬性 " + m[0] + " 沒有值：要寫成 " + m[0] + "=\"值\""; }},
        {"Attribute {} redefined", [](Parts m) { return "同一個標籤裡屬性 " + m[0] + " 寫了兩次"; }},
        {"Input is not proper UTF-8{}", [](Parts) { return std::string("不是 UTF-8 文字：請用 UTF-8 編碼存檔"); }},
        {"Char 0x{} out of allowed range", [](Parts) { return std::string("有 XML 不能存的控制字元"); }},
        {"PCDATA invalid Char value {}", [](Parts) { return std::string("有 XML 不能存的控制字元"); }},
        {"xmlParseCharRef: invalid xmlChar value {}",
         [](Parts) { return std::string("字元參照（&#...;）寫錯了，或指到 XML 不能存的字元"); }},
        {"xmlParseCharRef: invalid {} value",
         [](Parts) { return std::string("字元參照（&#...;）寫錯了，或指到 XML 不能存的字元"); }},
        {"CharRef: invalid {} value",
         [](Parts) { return std::string("字元參照（&#...;）寫錯了，或指到 XML 不能存的字元"); }},
        {"Comment not terminated{}", [](Parts) { return std::string("註解 <!-- 沒有用 --> 結束"); }},
        {"Double hyphen within comment{}", [](Parts) { return std::string("註解裡不能有 --"); }},
        {"CData section not finished{}", [](Parts) { return std::string("<![CDATA[ 沒有用 ]]> 結束"); }},
        {"Sequence ']]>' not allowed in content", [](Parts) { return std::string("文字裡不能有 ]]>，要寫成 ]]&gt;"); }},
        {"EndTag: '</' not found", [](Parts) { return std::string("少了結束標籤 </…>"); }},
        {"expected '>'", [](Parts) { return std::string("標籤沒有用 > 結束"); }},
        {"Namespace prefix {} on {} is not defined",
         [](Parts m) { return "<" + m[1] + "> 用了沒有宣告的前綴「" + m[0] + ":」"; }},
        {"XML declaration allowed only at the start of the document",
         [](Parts) { return std::string("<?xml ...?> 只能放在檔案的最開頭（前面不能有空白或其他文字）"); }},
        {"Unsupported encoding {}", [](Parts m) { return "不支援的編碼「" + m[0] + "」：請用 UTF-8 存檔"; }},
        {"Document labelled UTF-16 but has UTF-8 content",
         [](Parts) { return std::string("檔案說是 UTF-16，內容卻是 UTF-8：把 encoding 改成 UTF-8"); }},
    };
    return all;
}

}  // namespace

std::string placeInWords(const zw::XmlError& e) {
    if (e.line <= 0) return "";
    std::string where = "第 " + std::to_string(e.line) + " 行";
    if (e.column > 0) where += "第 " + std::to_string(e.column) + " 欄";
    return where + "：";
}

std::string problemInWords(const std::string& text) {
    // A message may quote a long text of the list; its middle is left out.
    std::string message = text;
    // Sizes in bytes. With the margin of 8, a text of up to 368 bytes stays whole, so a cut always
    // removes more than the three bytes that "…" adds.
    constexpr size_t kHead = 240, kTail = 120;
    if (message.size() > kHead + kTail + 8) {
        // Both cuts move outwards from the kept text's point of view only as far as UTF-8 needs:
        // head steps back and tail steps forward past continuation bytes (10xxxxxx), so no
        // character is split. A message of 1000 ASCII bytes keeps bytes 0 to 239 and 880 to 999.
        size_t head = kHead, tail = message.size() - kTail;
        while (head > 0 && (static_cast<unsigned char>(message[head]) & 0xC0) == 0x80) --head;
        while (tail < message.size() && (static_cast<unsigned char>(message[tail]) & 0xC0) == 0x80) ++tail;
        message = message.substr(0, head) + "…" + message.substr(tail);
    }
    // Matching uses the shortened message, so a long quoted value appears in the sentence with its
    // middle already left out.
    for (const Translation& t : translations()) {
        auto m = parts(message, t.pattern);
        // The test of m must come first, as there are no parts to look at without a fit. A part
        // that should be a number but is not sends the search on to the next row.
        if (!m || !std::all_of(m->begin(), m->begin() + t.numberParts, isNumber)) continue;
        return t.words(*m);
    }
    // No row fits: the message is quoted untranslated, so the author still sees what the parser
    // said.
    return "不是格式正確的 XML（讀取程式的說明：" + message + "）";
}

std::string describeInWords(const zw::XmlError& e) { return placeInWords(e) + problemInWords(e.message); }

// Compares the error screen's line exactly, so a change to its wording elsewhere must be made here
// too. Only "Question list can't be read" makes use of `problem`.
std::string listErrorInWords(const std::string& line, const std::string& problem) {
    if (line == "Question list can't be found (404)") return "找不到題目清單：網址不對，或是伺服器上沒有這個檔案";
    if (line == "Internet connection problem") return "連不上網路，或是找不到這個網站：請檢查網路連線和網址";
    if (line == "Question list can't be found")
        return "下載不到題目清單：連不上伺服器，或是被拒絕了（網頁版只能讀同一個網站上的清單，除非那個網站允許）";
    if (line == "Question list is empty") return "題目清單裡沒有任何題目（沒有 record 元素）";
    if (line == "Question list can't be read") {
        // "line L, column C: message" (or "line L: message"), as XmlError::describe writes it,
        // back into its parts.
        auto number = [](const std::string& digits) -> std::optional<int> {
            // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and stoi
            // cannot throw.
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            return std::stoi(digits);
        };
        // The first ": " ends the place, and it stays in `place` because the patterns below
        // include it. A message with a colon of its own but no place, such as "EntityRef:
        // expecting ';'", fits neither pattern and is translated whole further down.
        const size_t colon = problem.find(": ");
        if (colon != std::string::npos) {
            const std::string place = problem.substr(0, colon + 2), message = problem.substr(colon + 2);
            if (auto m = parts(place, "line {}, column {}: "); m && number((*m)[0]) && number((*m)[1]))
                return describeInWords({message, *number((*m)[0]), *number((*m)[1])});
            // Given the form with a column, this pattern would cut out "12, column 5", which
            // number() refuses. The column 0 passed on makes placeInWords leave it out.
            if (auto m = parts(place, "line {}: "); m && number((*m)[0]))
                return describeInWords({message, *number((*m)[0]), 0});
        }
        return problemInWords(problem);
    }
    // The cast matters where char is signed: a byte of a Chinese character would be negative there
    // and never reach 0x80.
    if (line.empty() || (static_cast<unsigned char>(line[0]) >= 0x80)) return "";  // already in words
    return "題目清單下載失敗";
}

// Takes an errno value. A code without a sentence of its own keeps its number in the answer.
std::string systemReasonInWords(int error) {
    switch (error) {
        case ENOENT: return "找不到這個檔案或資料夾";
        case EACCES:
        case EPERM: return "沒有權限";
        case EISDIR: return "這是一個資料夾，不是檔案";
        case ENOTDIR: return "路徑中有一段不是資料夾";
        case ENOSPC: return "磁碟已經滿了";
        case EDQUOT: return "超過了磁碟的使用限額";
        case EROFS: return "這個位置是唯讀的，不能寫入";
        case ENAMETOOLONG: return "檔名或路徑太長";
        case ELOOP: return "捷徑（符號連結）太多層，或是繞成了迴圈";
        case EEXIST: return "已經有這個檔案了";
        case EBUSY:
        case ETXTBSY: return "檔案正在被使用";
        case EMFILE:
        case ENFILE: return "同時打開的檔案太多";
        case EIO: return "讀寫磁碟時出了錯";
        case EFBIG: return "檔案太大";
        case EXDEV: return "不能跨磁碟移動檔案";
        case ENOMEM: return "記憶體不足";
        case EINVAL: return "檔名不能用";
        default: return "系統錯誤 " + std::to_string(error);
    }
}

// Returns nothing when the file could be opened for reading at this moment, otherwise the reason.
// It reads no contents, so a file that passes may still not be a question list.
std::optional<std::string> unopenableInWords(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes and a broken one is reported
    // as not found.
    if (::stat(path.c_str(), &st) != 0) return systemReasonInWords(errno);
    // Needs its own test, because opening a directory read-only succeeds on POSIX systems.
    if (S_ISDIR(st.st_mode)) return systemReasonInWords(EISDIR);
    // Must come before the open: opening a named pipe for reading would wait until something
    // writes to it.
    if (!S_ISREG(st.st_mode)) return std::string("這不是一般的檔案");
    // stat succeeds without permission to read the file, so only a real open shows that. The
    // descriptor is closed at once, and the caller opens the file again itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return systemReasonInWords(errno);
    ::close(fd);
    return std::nullopt;
}

}  // namespace Owlery
