// Picture files as the game reads and writes them: a PNG written is read back pixel for pixel, a
// JPEG is read too, and a file that is no picture is refused with a reason.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sdl/image_file.h"

namespace {

namespace fs = std::filesystem;

// Round-trips small pictures through the game's save and load functions, using real files in a
// scratch folder that exists only while a test runs. One test saves the sample surface as PNG and
// compares the loaded bytes; the other loads a JPEG written by SDL_image, then two paths that must
// fail.
struct ImageFiles : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zw_images_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A 3 x 2 picture of distinct colours, some partly transparent.
    static SDL_Surface* sample() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        const Uint8 pixels[2][12] = {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0},
                                     {10, 20, 30, 40, 200, 150, 100, 255, 255, 255, 255, 255}};
        // A row is 3 pixels of 4 bytes, 12 in all, but rows start pitch bytes apart, which may be
        // more.
        for (int y = 0; y < 2; ++y) std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels[y], 12);
        return s;
    }
};

TEST_F(ImageFiles, APngWrittenIsReadBackPixelForPixel) {
    SDL_Surface* original = sample();
    std::string why;
    const std::string file = (dir / "round.png").string();
    ASSERT_TRUE(zw::savePngFile(original, file, why)) << why;
    SDL_Surface* read = zw::loadImageFile(file, why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(read->w, 3);
    ASSERT_EQ(read->h, 2);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(static_cast<Uint8*>(read->pixels) + y * read->pitch,
                              static_cast<Uint8*>(original->pixels) + y * original->pitch, 12),
                  0)
            << "row " << y;
    SDL_FreeSurface(read);
    SDL_FreeSurface(original);
}

TEST_F(ImageFiles, AJpegIsReadAndAFileThatIsNoPictureIsRefusedWithAReason) {
    SDL_Surface* original = sample();
    const std::string jpeg = (dir / "photo.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(original, jpeg.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(original);
    std::string why;
    SDL_Surface* read = zw::loadImageFile(jpeg, why);
    ASSERT_TRUE(read) << why;
    // JPEG is lossy and has no alpha, so the pixels are not compared.
    EXPECT_EQ(read->w, 3);
    SDL_FreeSurface(read);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(dir / "note.png") << "not a picture";
    for (const fs::path& bad : {dir / "note.png", dir / "missing.png"}) {
        // Otherwise the first file's reason could pass for the second's.
        why.clear();
        EXPECT_EQ(zw::loadImageFile(bad.string(), why), nullptr) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

}  // namespace
