/*
 * Finds a font file for each weight and keeps it open through SDL_ttf. A lookup tries ZW_FONT,
 * then the Noto files of the wanted weight, then the regular file emboldened, then whatever .ttf
 * or .otf turns up. FontLibrary::get runs that lookup once per weight and afterwards only resizes
 * the open font, so callers share one TTF_Font per weight. GlyphCoverage holds a library of its
 * own and starts SDL_ttf if nothing else has; its fonts must close before TTF_Quit.
 */
#include "platform/sdl/fonts.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace zw {
namespace {

namespace fs = std::filesystem;

// Traditional Chinese is the fourth face (JP, KR, SC, TC, HK) of the CJK collections.
constexpr int kTraditionalChineseFace = 3;

// With an error_code the test gives false for a missing or unreadable path where the other
// overload would throw.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Order is priority, as the searches return at their first hit. An unset or empty HOME is skipped,
// since joining to an empty path would give a folder relative to the working directory.
std::vector<fs::path> fontFolders() {
    std::vector<fs::path> dirs;
    dirs.push_back(fs::path(assetDir()) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    dirs.push_back("/usr/share/fonts");
    dirs.push_back("/usr/local/share/fonts");
    return dirs;
}

// Where distributions put the CJK collections, tried before walking whole folders.
const char* const kKnownSubfolders[] = {"opentype/noto", "noto-cjk", "google-noto-cjk", "truetype/noto", "OTF", ""};

// The known places of all folders are tried before any folder is walked, so a hit there in a late
// folder beats a deeply nested file in an early one. The empty subfolder stands for the folder
// itself.
FontFace search(bool bold) {
    const std::string collection = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
    const std::string single = bold ? "NotoSansCJKtc-Bold.otf" : "NotoSansCJKtc-Regular.otf";
    for (const auto& dir : fontFolders())
        for (const char* sub : kKnownSubfolders) {
            if (isFile(dir / sub / collection)) return {(dir / sub / collection).string(), kTraditionalChineseFace};
            if (isFile(dir / sub / single)) return {(dir / sub / single).string(), 0};
        }
    for (const auto& dir : fontFolders()) {
        std::error_code ec;
        // A folder that does not exist sets ec and the loop ends before its first step; an error
        // midway ends the walk of this folder only, and the next one is tried.
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name == collection) return {it->path().string(), kTraditionalChineseFace};
            if (name == single) return {it->path().string(), 0};
        }
    }
    return {};
}

// Any scalable font at all, so that a machine without the CJK fonts still shows Latin text.
FontFace anyFont() {
    for (const auto& dir : fontFolders()) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            // The comparison is case-sensitive and leaves out .ttc files. Directory order is
            // unspecified, so which font comes first can differ between machines.
            auto ext = it->path().extension().string();
            if (ext == ".ttf" || ext == ".otf") return {it->path().string(), 0};
        }
    }
    return {};
}

FontFace locate(bool bold) {
    // A ZW_FONT that is empty or names no regular file is passed over without a message.
    if (const char* env = std::getenv("ZW_FONT"); env && *env && isFile(env)) {
        std::string f = env;
        // The length test keeps substr from starting before the string: "noto.ttc" has 8
        // characters, so the last 4 are compared and face 3 is chosen.
        bool ttc = f.size() > 4 && f.substr(f.size() - 4) == ".ttc";
        // One file serves both weights here, so bold is always emboldened.
        return {f, ttc ? kTraditionalChineseFace : 0, bold};
    }
    FontFace face = search(bold);
    if (!face.file.empty()) return face;
    if (bold) {
        face = search(false);
        face.synthesizedBold = true;
        if (!face.file.empty()) return face;
    }
    face = anyFont();
    face.synthesizedBold = bold;
    if (face.file.empty()) logWarning("No font found: install fonts-noto-cjk (Noto Sans CJK TC); text is not drawn");
    else logWarning("Noto Sans CJK TC not found (install fonts-noto-cjk); using " + face.file);
    return face;
}

}  // namespace

FontFace findFontFace(bool bold) { return locate(bold); }

// Keeps the library together with the note of who started SDL_ttf, so that TTF_Quit is called only
// to match a TTF_Init made here.
struct GlyphCoverage::Faces {
    bool startedTtf = false;
    std::unique_ptr<FontLibrary> fonts;
    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;

    ~Faces() {
        fonts.reset();  // closes the faces while SDL_ttf still runs
        if (startedTtf) TTF_Quit();
    }
};

GlyphCoverage::GlyphCoverage() : faces_(std::make_unique<Faces>()) {
    if (!TTF_WasInit()) {
        // On failure both fonts stay null, available() is false and canDraw accepts nothing but
        // line breaks and tabs.
        if (TTF_Init() != 0) return;
        faces_->startedTtf = true;
    }
    faces_->fonts = std::make_unique<FontLibrary>();
    faces_->regular = faces_->fonts->get(16, false);
    faces_->bold = faces_->fonts->get(16, true);
}

// Defined here because unique_ptr can delete Faces only where the type is complete.
GlyphCoverage::~GlyphCoverage() = default;

bool GlyphCoverage::available() const { return faces_->regular && faces_->bold; }

bool GlyphCoverage::canDraw(char32_t cp) const {
    if (cp == U'\n' || cp == U'\r' || cp == U'\t') return true;
    if (!available() || cp > 0x10FFFF) return false;
    return TTF_GlyphIsProvided32(faces_->regular, Uint32(cp)) || TTF_GlyphIsProvided32(faces_->bold, Uint32(cp));
}

FontLibrary::~FontLibrary() {
    // Once SDL_ttf has been shut down its fonts can no longer be closed, so they are left alone.
    if (!TTF_WasInit()) return;
    for (Face& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
}

TTF_Font* FontLibrary::get(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    Face& face = faces_[bold ? 1 : 0];
    if (!face.opened) {
        // Set before the attempt, so a failed lookup is not repeated: later calls return null
        // without searching the disk again.
        face.opened = true;
        FontFace where = findFontFace(bold);
        if (!where.file.empty()) {
            face.font = TTF_OpenFontIndex(where.file.c_str(), pixelSize, where.index);
            if (face.font) {
                ++facesOpened_;
                face.size = pixelSize;
                TTF_SetFontStyle(face.font, where.synthesizedBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            } else if (!reportedFailure_) {
                reportedFailure_ = true;
                logError("Cannot open the font " + where.file + ": " + TTF_GetError());
            }
        }
    }
    if (!face.font) return nullptr;
    // Resizing changes the font that earlier callers hold too: get(16, false) followed by get(24,
    // false) returns the same pointer, now at 24. Ask again before each use instead of keeping it.
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            logWarning("Cannot set the font to " + std::to_string(pixelSize) + " pixels: " + TTF_GetError());
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

}  // namespace zw
