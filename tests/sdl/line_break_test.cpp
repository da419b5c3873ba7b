// The line breaker with a fixed-width measure (CJK characters 2 units, everything else 1), and
// a wrapped label drawn through it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/headless/harness.h"
#include "platform/sdl/line_break.h"
#include "platform/sdl/screenshot.h"

namespace zw {
namespace {

int fixedWidth(char32_t cp) { return cp < 0x80 ? 1 : 2; }

struct Case {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineBreakCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineBreakCases, BreaksAsChineseTextIsSet) {
    const Case& c = GetParam();
    EXPECT_EQ(breakLines(c.text, c.width, fixedWidth), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreakCases,
    ::testing::Values(
        // Twelve characters, eleven fit: "？" alone would start line two, so "西" comes with it.
        Case{"ClosingMarkTakesThePreviousCharacterDown", "下列哪一個是圓形的東西？", 22, {"下列哪一個是圓形的東", "西？"}},
        Case{"CjkBreaksBetweenAnyTwoCharacters", "下列哪一個是圓形的東西？", 8, {"下列哪一", "個是圓形", "的東西？"}},
        Case{"ChainOfClosingMarksMovesTogether", "他說：「好。」然後", 10, {"他說：", "「好。」然", "後"}},
        Case{"AsciiClosingMarkAfterCjk", "這是什麼?", 8, {"這是什", "麼?"}},
        // "「" would end line one: it moves down with the word it opens.
        Case{"OpeningBracketNeverEndsALine", "請選擇「圓形」", 8, {"請選擇", "「圓形」"}},
        Case{"AsciiOpeningBracketNeverEndsALine", "abc (def)", 5, {"abc", "(def)"}},
        Case{"LatinWordsStayWhole", "the quick brown fox", 11, {"the quick", "brown fox"}},
        Case{"NumbersStayWholeNextToCjk", "答案是12345元", 10, {"答案是", "12345元"}},
        Case{"PercentSignStaysWithItsNumber", "約有 50%", 6, {"約有", "50%"}},
        Case{"ExplicitNewlinesAreHonoured", "第一行\n第二\n\n末", 20, {"第一行", "第二", "", "末"}},
        Case{"NoWrappingWithoutWidth", "很長很長的一行字\n下一行", 0, {"很長很長的一行字", "下一行"}},
        Case{"OverLongWordBreaksByCharacter", "a abcdefghij", 4, {"a", "abcd", "efgh", "ij"}},
        Case{"OverLongWordKeepsItsTrailingMark", "abcdefg.", 4, {"abcd", "efg."}},
        // Only "西？" and a line too narrow for both: the mark hangs past the edge.
        Case{"MarkHangsWhenMovingWouldEmptyTheLine", "西？", 2, {"西？"}},
        Case{"SpacesAtABreakAreDropped", "one   two", 4, {"one", "two"}}, Case{"EmptyTextGivesNoLines", "", 10, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(LineBreak, NoLineStartsWithClosingOrEndsWithOpeningPunctuationAtAnyWidth) {
    const std::string text = "小明說：「今天（星期三）要考試嗎？」老師回答：「對，考第3課、第4課。」OK, see you!";
    for (int width = 4; width <= 40; ++width) {
        for (const std::string& line : breakLines(text, width, fixedWidth)) {
            ASSERT_FALSE(line.empty()) << "width " << width;
            std::u32string cps;
            for (std::size_t i = 0; i < line.size();) {
                // Enough decoding for this text: ASCII or three-byte sequences.
                auto b = static_cast<unsigned char>(line[i]);
                if (b < 0x80) {
                    cps += char32_t(b);
                    ++i;
                } else {
                    cps += char32_t(((b & 0x0F) << 12) | ((line[i + 1] & 0x3F) << 6) | (line[i + 2] & 0x3F));
                    i += 3;
                }
            }
            EXPECT_FALSE(isClosingPunctuation(cps.front())) << "width " << width << ": " << line;
            EXPECT_FALSE(isOpeningPunctuation(cps.back())) << "width " << width << ": " << line;
            int w = 0;
            for (char32_t cp : cps) w += fixedWidth(cp);
            EXPECT_LE(w, width + 2) << "width " << width << ": " << line;  // at most one hanging mark
        }
    }
}

TEST(LineBreak, WrappedLabelDrawsInsideItsRectangleOnSeveralLines) {
    {
        Harness h;
        setAssetDir(ZW_TEST_DIR "/sdl/assets");
        SoftwareCanvas canvas;
        // 260 px of 40 px glyphs: six characters a line, so the question takes two lines.
        h.loadText(R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          "children": [{"name": "Q", "rect": {"pos": [0, 0], "size": [260, 200]},
            "components": [{"type": "Text", "text": "下列哪一個是圓形的東西？", "fontSize": 40, "color": [1, 1, 1, 1]}]}]}]})");
        h.frame();
        canvas.draw(h.engine());
        ASSERT_TRUE(canvas.ok());
        SDL_Surface* s = canvas.surface();
        // Rows of the screen (y down) that carry ink, inside and outside the label's rectangle.
        auto lit = [&](int x, int y) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            return p[0] > 128;
        };
        int inside = 0, outside = 0;
        std::vector<int> rows;
        for (int y = 0; y < s->h; ++y) {
            int n = 0;
            for (int x = 0; x < s->w; ++x) {
                bool in = x >= 230 && x < 490 && y >= 540 && y < 740;
                if (!lit(x, y)) continue;
                (in ? inside : outside) += 1;
                ++n;
            }
            if (n > 0) rows.push_back(y);
        }
        EXPECT_GT(inside, 200);
        EXPECT_EQ(outside, 0);
        // Two separate bands of ink: a gap in the lit rows between the lines.
        ASSERT_FALSE(rows.empty());
        int bands = 1;
        for (std::size_t i = 1; i < rows.size(); ++i) bands += rows[i] > rows[i - 1] + 1;
        EXPECT_GE(bands, 2);
    }
}

}  // namespace
}  // namespace zw
