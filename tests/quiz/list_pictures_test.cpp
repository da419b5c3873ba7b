// A list the player brings may bring its own pictures: in "images" beside a list file, or under
// a web list's address; built-in pictures still work by name, and come first.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/sdl/image_file.h"
#include "quiz/custom_list.h"
#include "quiz/list_pictures.h"
#include "quiz_fixture.h"
#include "support/local_http_server.h"

using namespace quiztest;
using Owlery::OWLCustomList;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A list of one question per picture name.
std::string listNaming(const std::vector<std::string>& names) {
    std::string list = "<quiz>";
    for (const std::string& n : names)
        list += "<record><Question>" + n + "</Question><Image>" + n +
                "</Image><Bonus>10</Bonus><Time>10</Time><Answers>"
                "<Answer c=\"True\">y</Answer><Answer c=\"False\">n</Answer></Answers></record>";
    return list + "</quiz>";
}

struct ListPictures : QuizTest {
    fs::path dir = fs::temp_directory_path() / ("zw_list_pictures_" + std::to_string(::getpid()));
    std::string png, jpeg;  // a picture of each kind
    void SetUp() override {
        QuizTest::SetUp();
        fs::create_directories(dir / "images");
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(v);
        png = readAll(fs::path(zw::assetDir()) / "images" / "airplane.png");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
        ASSERT_EQ(IMG_SaveJPG(s, (dir / "made.jpg").c_str(), 90), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        jpeg = readAll(dir / "made.jpg");
    }
    void TearDown() override {
        fs::remove_all(dir);
        QuizTest::TearDown();
    }
    void put(const std::string& name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
    // The questions' pictures once the list is read, by question text: the file's bytes, "built
    // in NAME" for one of the game's own, or "none".
    std::map<std::string, std::string> picturesOfTheGame() {
        h.runUntil([&] { return c->askingQuestion || c->isGameOver; }, 10);
        std::map<std::string, std::string> out;
        if (!c->questions) return {{"no list", ""}};
        for (const auto& q : *c->questions) {
            if (!q.image) out[q.question] = "none";
            else if (q.image->file.rfind(zw::assetDir(), 0) == 0) out[q.question] = "built in " + q.image->name;
            else out[q.question] = readAll(q.image->file);
        }
        return out;
    }
    void play(const std::string& list) {
        std::string why;
        ASSERT_TRUE(OWLCustomList::choose(list, why)) << why;
        ASSERT_TRUE(h.load(OWLCustomList::kSceneName));
        c = controller();
        ASSERT_TRUE(c);
        h.frame();
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
    }
};

}  // namespace

TEST_F(ListPictures, AListFilesOwnPicturesAreFoundBesideIt) {
    put("images/我的貓.png", png);
    put("images/photo.jpg", jpeg);
    put("images/airplane.png", jpeg);  // the author's own, under a name the game has
    put("images/named.jpeg", jpeg);
    put("list.xml", listNaming({"我的貓", "photo", "airplane", "anchor", "named.jpeg", "../list", "nothing"}));
    play((dir / "list.xml").string());
    const std::map<std::string, std::string> expected = {
        {"我的貓", png},
        {"photo", jpeg},
        {"airplane", "built in Images/airplane"},
        {"anchor", "built in Images/anchor"},
        {"named.jpeg", jpeg},
        {"../list", "none"},
        {"nothing", "none"},
    };
    EXPECT_EQ(picturesOfTheGame(), expected);
    // The renderer's reader takes both kinds.
    for (const auto& q : *c->questions) {
        if (!q.image) continue;
        std::string why;
        SDL_Surface* s = zw::loadImageFile(q.image->file, why);
        EXPECT_TRUE(s) << q.image->file << ": " << why;
        if (s) EXPECT_GT(s->w, 0);
        SDL_FreeSurface(s);
    }
}

TEST_F(ListPictures, AWebListsOwnPicturesComeFromBesideItsAddressBeforeTheFirstQuestion) {
    testsupport::LocalHttpServer server({
        {"/q/list.xml?v=2", testsupport::response("HTTP/1.1 200 OK", listNaming({"貓", "photo", "anchor", "nothing"}))},
        {"/q/images/%E8%B2%93.png", testsupport::response("HTTP/1.1 200 OK", png)},
        {"/q/images/photo.jpg", testsupport::response("HTTP/1.1 200 OK", jpeg)},  // photo.png is not there
        {"/q/images/nothing.png", testsupport::response("HTTP/1.1 200 OK", "<html>not a picture</html>")},
    });
    play(server.url("/q/list.xml?v=2"));
    const std::map<std::string, std::string> expected = {
        {"貓", png}, {"photo", jpeg}, {"anchor", "built in Images/anchor"}, {"nothing", "none"}};
    EXPECT_EQ(picturesOfTheGame(), expected);
    EXPECT_TRUE(c->askingQuestion);
    // The list, 貓.png, photo.png and .jpg, nothing.png, .jpg and .jpeg: none for the built-in one.
    EXPECT_EQ(server.served(), 7);
}
