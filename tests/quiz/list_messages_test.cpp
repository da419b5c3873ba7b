// The words for a question list's problems: the reader's texts whatever they quote, a text
// without a translation kept after a Chinese lead, a long quote shortened, and an error line of
// the quiz's error screen with its place.
#include <gtest/gtest.h>

#include "quiz/list_messages.h"

using namespace Owlery;

TEST(ListMessages, TheReadersTextsAreSaidInWordsWhateverTheyQuote) {
    struct Case {
        std::string message;
        std::string words;  // the start of what is said
    };
    const Case cases[] = {
        {"record 2: Time 'x: Bonus 'y' is not a valid integer", "第 3 題的時間（Time）「x: Bonus 'y」不是整數"},
        {"record 0: Answer 4 attribute 'no' is not a Boolean", "第 1 題的第 5 個答案標的「no」不是 True 或 False"},
        {"record one: Answer 4 has no attribute",
         "不是格式正確的 XML（讀取程式的說明：record one: Answer 4 has no attribute）"},
        {"Opening and ending tag mismatch: Answers line 12 and Answer",
         "結束標籤 </Answer> 和第 12 行的開始標籤 <Answers> 對不上"},
        {"Some parser text no one translated", "不是格式正確的 XML（讀取程式的說明：Some parser text no one translated）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(problemInWords(c.message).substr(0, c.words.size()), c.words);
    }
    // A quote of a million characters is said with its middle left out.
    const std::string long_ = "record 0: Bonus '" + std::string(1'000'000, '9') + "' is not a valid integer";
    const std::string said = problemInWords(long_);
    EXPECT_LT(said.size(), 1000u);
    EXPECT_NE(said.find("…"), std::string::npos);
}

TEST(ListMessages, AnErrorLineOfTheQuizIsSaidWithItsPlace) {
    EXPECT_EQ(listErrorInWords("Question list can't be read", "line 3, column 5: Document is empty"),
              "第 3 行第 5 欄：檔案是空的");
    EXPECT_EQ(listErrorInWords("Question list can't be read", "line 3: Document is empty"), "第 3 行：檔案是空的");
    EXPECT_EQ(listErrorInWords("Question list can't be read", "Document is empty"), "檔案是空的");
    EXPECT_EQ(listErrorInWords("題目下載太慢，請稍後再試", ""), "");  // already in words
    EXPECT_EQ(listErrorInWords("HTTP/1.1 500 Internal Server Error", ""), "題目清單下載失敗");
}
