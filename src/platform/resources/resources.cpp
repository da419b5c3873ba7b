/*
 * Turns a resource path into the name of an existing PNG file below the asset folder, checking the
 * folder and each segment of the name before the file system is asked.
 */
#include "platform/resources/resources.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/core/assets.h"

namespace zw {
namespace {

// Folds only A to Z, whatever the locale; other bytes, such as those of accented UTF-8 letters,
// must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A name below the images folder: not empty, no empty, "." or ".." segment, no backslash or NUL.
bool isSafeName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty segment and rejects the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> findImageResource(std::string path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos || !equalsIgnoringCase(std::string_view(path).substr(0, slash), "images"))
        return std::nullopt;
    std::string_view name = std::string_view(path).substr(slash + 1);
    if (!isSafeName(name)) return std::nullopt;
    std::string file = assetDir() + "/images/" + std::string(name) + ".png";
    std::error_code ec;
    // With the error code passed, a file system error counts as no such file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

}  // namespace zw
