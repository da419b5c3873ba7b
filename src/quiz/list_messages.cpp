#include "quiz/list_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <vector>

namespace Owlery {

namespace {

// A 0-based number in the reader's text, counted from 1.
std::string fromOne(const std::string& zeroBased) {
    try {
        return std::to_string(std::stoll(zeroBased) + 1);
    } catch (...) {
        return zeroBased;
    }
}

struct Translation {
    std::regex pattern;
    // Builds the words from the pattern's groups.
    std::string (*words)(const std::smatch&);
};

const std::vector<Translation>& translations() {
    using M = const std::smatch&;
    static const std::vector<Translation> all = {
        // The reader's own problems.
        {std::regex(R"(record (\d+): (Bonus|Time) '([\s\S]*)' is not a valid integer)"),
         [](M m) {
             return "第 " + fromOne(m[1]) + " 題的" + (m[2] == "Bonus" ? "加分（Bonus）" : "時間（Time）") + "「" +
                    m[3].str() + "」不是整數：只能寫數字，前面可以有 + 或 -，不能有小數點或逗號，也不能超過 2147483647";
         }},
        {std::regex(R"(record (\d+): Answer (\d+) has no attribute)"),
         [](M m) {
             return "第 " + fromOne(m[1]) + " 題的第 " + fromOne(m[2]) +
                    " 個答案沒有標出對錯：要寫成 <Answer correct=\"True\">（對）或 <Answer correct=\"False\">（錯）";
         }},
        {std::regex(R"(record (\d+): Answer (\d+) attribute '([\s\S]*)' is not a Boolean)"),
         [](M m) {
             return "第 " + fromOne(m[1]) + " 題的第 " + fromOne(m[2]) + " 個答案標的「" + m[3].str() +
                    "」不是 True 或 False";
         }},
        {std::regex(R"(not found)"), [](M) { return std::string("找不到這個檔案"); }},
        {std::regex(R"(cannot be opened)"), [](M) { return std::string("打不開：這不是一般的檔案，或是沒有讀取的權限"); }},
        {std::regex(R"(cannot be read)"), [](M) { return std::string("讀不出檔案的內容"); }},
        {std::regex(R"(is (\d+) bytes, more than the largest list read \((\d+) bytes\))"),
         [](M m) {
             return "檔案有 " + m[1].str() + " 個位元組，超過遊戲能讀的最大題目清單（" + m[2].str() + " 個位元組，64 MB）";
         }},
        {std::regex(R"(A text is longer than (\d+) bytes)"),
         [](M m) { return "有一段文字超過 " + m[1].str() + " 個位元組（10 MB），遊戲讀不了這麼長的文字"; }},
        {std::regex(R"(Entity expansion limit exceeded|Detected an entity reference loop)"),
         [](M) { return std::string("自訂的實體（<!ENTITY>）展開後太大，或是互相引用成了迴圈"); }},
        {std::regex(R"(Document is empty)"), [](M) { return std::string("檔案是空的"); }},
        {std::regex(R"(Document is too large)"), [](M) { return std::string("檔案太大，遊戲讀不了"); }},
        {std::regex(R"(Document has no root element)"), [](M) { return std::string("檔案裡沒有任何元素"); }},
        {std::regex(R"(Document is not well-formed)"), [](M) { return std::string("不是格式正確的 XML"); }},
        // The parser's common problems.
        {std::regex(R"(Start tag expected, '<' not found)"),
         [](M) { return std::string("不是 XML 檔（開頭不是 <）；試算表要先用 zwquiz convert 轉成題目清單"); }},
        {std::regex(R"(Opening and ending tag mismatch: (\S+) line (\d+) and (\S+))"),
         [](M m) {
             return "結束標籤 </" + m[3].str() + "> 和第 " + m[2].str() + " 行的開始標籤 <" + m[1].str() +
                    "> 對不上（拼錯、大小寫不同，或少了一個結束標籤）";
         }},
        {std::regex(R"(Premature end of data in tag (\S+) line (\d+))"),
         [](M m) {
             return "檔案在第 " + m[2].str() + " 行的 <" + m[1].str() + "> 還沒結束時就結束了：少了 </" + m[1].str() + ">";
         }},
        {std::regex(R"(Couldn't find end of Start Tag (\S+) line (\d+))"),
         [](M m) { return "第 " + m[2].str() + " 行的開始標籤 <" + m[1].str() + " 沒有用 > 結束"; }},
        {std::regex(R"(xmlParseEntityRef: no name)"),
         [](M) { return std::string("文字裡有單獨的 &，要寫成 &amp;"); }},
        {std::regex(R"(EntityRef: expecting ';')"),
         [](M) { return std::string("& 後面的名稱沒有用 ; 結束；文字裡的 & 要寫成 &amp;"); }},
        {std::regex(R"(StartTag: invalid element name)"),
         [](M) { return std::string("文字裡有單獨的 <，要寫成 &lt;"); }},
        {std::regex(R"(Entity '([^']*)' not defined)"),
         [](M m) { return "用了 XML 沒有的 &" + m[1].str() + ";（例如 &nbsp;）：直接寫出那個字，或寫成 &amp;" + m[1].str() + ";"; }},
        {std::regex(R"(Extra content at the end of the document)"),
         [](M) { return std::string("根元素結束後還有東西，例如有兩個根元素：整份清單要包在同一個元素裡"); }},
        {std::regex(R"(Unescaped '<' not allowed in attributes values)"),
         [](M) { return std::string("屬性值裡有 <，要寫成 &lt;"); }},
        {std::regex(R"(AttValue: \" or ' expected)"),
         [](M) { return std::string("屬性值要用引號括起來，例如 correct=\"True\""); }},
        {std::regex(R"(attributes construct error)"),
         [](M) { return std::string("屬性寫錯了：要寫成 名稱=\"值\"，例如 correct=\"True\""); }},
        {std::regex(R"(Specification mandates value for attribute (\S+))"),
         [](M m) { return "屬性 " + m[1].str() + " 沒有值：要寫成 " + m[1].str() + "=\"值\""; }},
        {std::regex(R"(Attribute (\S+) redefined)"), [](M m) { return "同一個標籤裡屬性 " + m[1].str() + " 寫了兩次"; }},
        {std::regex(R"(Input is not proper UTF-8[\s\S]*)"),
         [](M) { return std::string("不是 UTF-8 文字：請用 UTF-8 編碼存檔"); }},
        {std::regex(R"(Char 0x([0-9A-Fa-f]+) out of allowed range|PCDATA invalid Char value (\d+))"),
         [](M) { return std::string("有 XML 不能存的控制字元"); }},
        {std::regex(R"(xmlParseCharRef: invalid xmlChar value (\d+)|xmlParseCharRef: invalid (decimal|hexadecimal) value|CharRef: invalid (decimal|hexadecimal) value)"),
         [](M) { return std::string("字元參照（&#...;）寫錯了，或指到 XML 不能存的字元"); }},
        {std::regex(R"(Comment not terminated[\s\S]*)"), [](M) { return std::string("註解 <!-- 沒有用 --> 結束"); }},
        {std::regex(R"(Double hyphen within comment[\s\S]*)"), [](M) { return std::string("註解裡不能有 --"); }},
        {std::regex(R"(CData section not finished[\s\S]*)"), [](M) { return std::string("<![CDATA[ 沒有用 ]]> 結束"); }},
        {std::regex(R"(Sequence '\]\]>' not allowed in content)"),
         [](M) { return std::string("文字裡不能有 ]]>，要寫成 ]]&gt;"); }},
        {std::regex(R"(EndTag: '</' not found)"), [](M) { return std::string("少了結束標籤 </…>"); }},
        {std::regex(R"(expected '>')"), [](M) { return std::string("標籤沒有用 > 結束"); }},
        {std::regex(R"(Namespace prefix (\S+) on (\S+) is not defined)"),
         [](M m) { return "<" + m[2].str() + "> 用了沒有宣告的前綴「" + m[1].str() + ":」"; }},
        {std::regex(R"(XML declaration allowed only at the start of the document)"),
         [](M) { return std::string("<?xml ...?> 只能放在檔案的最開頭（前面不能有空白或其他文字）"); }},
        {std::regex(R"(Unsupported encoding (\S+))"),
         [](M m) { return "不支援的編碼「" + m[1].str() + "」：請用 UTF-8 存檔"; }},
        {std::regex(R"(Document labelled UTF-16 but has UTF-8 content)"),
         [](M) { return std::string("檔案說是 UTF-16，內容卻是 UTF-8：把 encoding 改成 UTF-8"); }},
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
    // A message may quote a long text of the list; its middle is left out, which also keeps the
    // patterns' matching short.
    std::string message = text;
    constexpr size_t kHead = 240, kTail = 120;
    if (message.size() > kHead + kTail + 8) {
        size_t head = kHead, tail = message.size() - kTail;
        while (head > 0 && (static_cast<unsigned char>(message[head]) & 0xC0) == 0x80) --head;
        while (tail < message.size() && (static_cast<unsigned char>(message[tail]) & 0xC0) == 0x80) ++tail;
        message = message.substr(0, head) + "…" + message.substr(tail);
    }
    std::smatch m;
    for (const Translation& t : translations())
        if (std::regex_match(message, m, t.pattern)) return t.words(m);
    return "不是格式正確的 XML（讀取程式的說明：" + message + "）";
}

std::string describeInWords(const zw::XmlError& e) { return placeInWords(e) + problemInWords(e.message); }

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

std::optional<std::string> unopenableInWords(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return systemReasonInWords(errno);
    if (S_ISDIR(st.st_mode)) return systemReasonInWords(EISDIR);
    if (!S_ISREG(st.st_mode)) return std::string("這不是一般的檔案");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return systemReasonInWords(errno);
    ::close(fd);
    return std::nullopt;
}

}  // namespace Owlery
