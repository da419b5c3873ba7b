/*
 * Builds a throwaway asset folder on disk, points the asset lookup at it and runs a table of
 * resource paths through the lookup, checking for each either the exact file found or that nothing
 * is found.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/resources/resources.h"

namespace fs = std::filesystem;

TEST(ImageResources, FoundByPathBelowTheImagesFolder) {
    zw::Engine context;  // its asset folder
    std::string pattern = (fs::temp_directory_path() / "zw-assets-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so it needs the mutable buffer of
    // pattern.
    const fs::path assets = mkdtemp(pattern.data());
    fs::create_directories(assets / "images" / "fruit");
    for (const char* f :
         {"images/apple.png", "images/Banana.png", "images/fruit/pear.png", "secret.png", "images/only-jpeg.jpg"})
        std::ofstream(assets / f) << "png";
    // A directory with a picture's name: "Images/folder" must not match it merely because the path
    // exists.
    fs::create_directories(assets / "images" / "folder.png");
    zw::setAssetDir(assets.string());

    struct Case {
        std::string path;
        std::optional<std::string> file;  // below the asset folder
    };
    // Several refused paths would reach real files if simply joined: "Images/../secret" leads to
    // secret.png, and "Images//apple" to apple.png, so their nullopt shows the path's form is
    // rejected, not that a file is absent.
    const std::vector<Case> cases = {
        {"Images/apple", "images/apple.png"},
        {"images/apple", "images/apple.png"},
        {"IMAGES/apple", "images/apple.png"},
        {"Images/Banana", "images/Banana.png"},
        {"Images/fruit/pear", "images/fruit/pear.png"},
        {"Images/Apple", std::nullopt},  // only the folder's name ignores case
        {"Images/banana", std::nullopt},
        {"Images/", std::nullopt},
        {"Images", std::nullopt},
        {"", std::nullopt},
        {"Images/apple.png", std::nullopt},
        {"Images/only-jpeg", std::nullopt},
        {"Images/folder", std::nullopt},
        {"Pictures/apple", std::nullopt},
        {"Images/../secret", std::nullopt},
        {"Images/fruit/../apple", std::nullopt},
        {"Images//apple", std::nullopt},
        {"/Images/apple", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::string> found = zw::findImageResource(c.path);
        if (c.file) {
            ASSERT_TRUE(found.has_value()) << c.path;
            // Compares the files themselves, so a different spelling of the same path still
            // passes.
            EXPECT_TRUE(fs::equivalent(*found, assets / *c.file)) << c.path << " -> " << *found;
        } else {
            EXPECT_FALSE(found.has_value()) << c.path << " -> " << found.value_or("");
        }
    }
    zw::setAssetDir("");
    fs::remove_all(assets);
}
