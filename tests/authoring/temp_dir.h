/*
 * Makes a uniquely named directory under the system's temporary folder, passes raw bytes in and
 * out of it by file name, and deletes it with its contents on destruction.
 */
#pragma once
// A folder of its own for a test's files, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zw-authoring-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // Binary keeps CR LF intact; the unnamed stream closes before the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int fileCount() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(path)) ++n;
        return n;
    }
};
