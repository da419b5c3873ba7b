// The font library: one open per face, and a face set to one size measures exactly like a face
// opened at that size, whatever sizes it was set to before.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/sdl/fonts.h"

namespace zw {
namespace {

struct Measure {
    int height = 0, width = 0;
    bool operator==(const Measure&) const = default;
};

Measure measure(TTF_Font* font) {
    Measure m;
    m.height = TTF_FontHeight(font);
    TTF_SizeUTF8(font, "知識問答 Quiz", &m.width, nullptr);
    return m;
}

TEST(FontLibrary, OpensEachFaceOnceAndEverySizeMeasuresAsIfOpenedAtIt) {
    Engine context;  // the asset folder, where a font may be
    ASSERT_EQ(TTF_Init(), 0);
    if (findFontFace(false).file.empty()) GTEST_SKIP() << "no font installed";
    {
        FontLibrary shared;
        const struct {
            int size;
            bool bold;
        } uses[] = {{40, false}, {20, false}, {40, true}, {13, false}, {20, true}, {40, false}};
        for (auto [size, bold] : uses) {
            SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : " regular"));
            FontLibrary fresh;
            TTF_Font* expected = fresh.get(size, bold);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(measure(shared.get(size, bold)), measure(expected));
            EXPECT_EQ(TTF_GetFontStyle(shared.get(size, bold)), TTF_GetFontStyle(expected));
        }
        EXPECT_EQ(shared.facesOpened(), 2);
    }
    TTF_Quit();
}

}  // namespace
}  // namespace zw
