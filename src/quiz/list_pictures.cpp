/*
 * Turns the picture name in a question record into a sprite. namesFor() gives the candidate file
 * names, which are then looked for on disk in a folder or on the web one at a time. For a web
 * list, lookUp() has to run for the records first; start() then merges equal names and begins one
 * chain of requests per name. fetchNext() is both the start of a chain and its retry, called again
 * from its own callback. Each chain counts once in pending_, which done() reads.
 */
#include "quiz/list_pictures.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/resources/resources.h"
#include "platform/web/web_request.h"

namespace Owlery {

namespace {

namespace fs = std::filesystem;

// The array order is the search order. Comparison is exact, so a mixed-case ending such as
// "cat.Png" is no extension and is tried as "cat.Png.png".
constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg", ".PNG", ".JPG", ".JPEG"};

bool endsWithPictureExtension(const std::string& name) {
    for (const char* ext : kExtensions) {
        const std::string e = ext;
        // The strict size test keeps a name that is nothing but ".png" from passing as one with an
        // extension.
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// A name below a pictures folder: not empty, no empty, "." or ".." part, no backslash or NUL.
bool staysInFolder(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The "<=" gives a trailing slash one more round: "a/" yields "a", then an empty part, and is
    // refused. A leading slash fails at its first part, which matters because joining a folder
    // with an absolute path would drop the folder.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::string> namesFor(const std::string& name) {
    if (!staysInFolder(name)) return {};
    if (endsWithPictureExtension(name)) return {name};
    std::vector<std::string> out;
    for (const char* ext : kExtensions) out.push_back(name + ext);
    return out;
}

// The pictures fetched in this run, each in a file of its own, removed when the program ends.
struct FetchedPictures {
    // Empty until the first successful mkdtemp, so a failed attempt is repeated at the next write.
    fs::path folder;
    int next = 0;
    ~FetchedPictures() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    // A new file for a picture's bytes; empty when none can be written.
    std::string write(const std::string& bytes, const std::string& extension) {
        std::error_code ec;
        if (folder.empty()) {
            std::string pattern = (fs::temp_directory_path(ec) / "zwquiz-pictures-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return {};
            folder = pattern;
        }
        // Files are numbered, not named after the picture, so "animals/cat" needs no subfolder and
        // two lists cannot overwrite each other's files.
        const fs::path file = folder / (std::to_string(next++) + extension);
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing before the test flushes the buffer, so a full disk also shows in the stream's
        // state.
        out.close();
        return out ? file.string() : std::string();
    }
};

FetchedPictures& fetchedPictures() {
    static FetchedPictures pictures;
    return pictures;
}

std::string percentEncoded(const std::string& s) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        // Through unsigned char, bytes above 127 index kHex with 0 to 15 and not with a negative
        // number: 0xE5 becomes "%E5". A "%" already in the name becomes "%25", while "/" stays, so
        // subfolders keep working.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string pictureFolderOf(const std::string& listFile) {
    const fs::path parent = fs::path(listFile).parent_path();
    return (parent.empty() ? fs::path("images") : parent / "images").string();
}

std::vector<std::string> pictureFilesFor(const std::string& folder, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& n : namesFor(name)) out.push_back((fs::path(folder) / n).string());
    return out;
}

zw::SpriteRef findListPicture(const std::string& name, const std::string& folder) {
    const std::string path = "Images/" + name;
    if (zw::findImageResource(path)) return zw::loadSprite(path);
    // lookUp() passes an empty folder to ask for built-in pictures alone.
    if (folder.empty()) return nullptr;
    std::error_code ec;
    for (const std::string& file : pictureFilesFor(folder, name))
        if (fs::is_regular_file(file, ec)) return zw::loadSpriteFile(file, name);
    return nullptr;
}

bool looksLikePicture(const std::string& b) {
    // rfind from position 0 is a prefix test; a body shorter than the signature simply fails it.
    return b.rfind("\x89PNG\r\n\x1A\n", 0) == 0 || b.rfind("\xFF\xD8\xFF", 0) == 0;
}

// --- pictures beside a web list ---

struct WebListPictures::Wanted {
    std::string name;
    std::vector<std::string> files;  // the names to ask for, in order
    // Index of the next file to ask for; equal to files.size() when the names are used up.
    size_t tried = 0;
    std::vector<size_t> questions;  // the questions that name it
};

std::string WebListPictures::addressOf(const std::string& listAddress, const std::string& file) {
    std::string base = listAddress.substr(0, listAddress.find_first_of("?#"));
    base = base.substr(0, base.rfind('/') + 1);
    return base + "images/" + percentEncoded(file);
}

WebListPictures::WebListPictures(std::string listAddress)
    : listAddress_(std::move(listAddress)), alive_(std::make_shared<int>(0)) {}

WebListPictures::~WebListPictures() = default;

zw::SpriteRef WebListPictures::lookUp(std::size_t k, const std::string& name) {
    zw::SpriteRef builtIn = findListPicture(name, "");
    // A later Image of the record overwrites an earlier one, which is then not fetched either.
    if (builtIn || name.empty()) named_.erase(k);
    else named_[k] = name;
    return builtIn;
}

void WebListPictures::start(const zw::ListRef<Types::Question>& questions) {
    questions_ = questions;
    std::map<std::string, std::shared_ptr<Wanted>> byName;
    for (const auto& [k, name] : named_) {
        // Questions 3 and 7 both naming "cat" share one Wanted, so the picture is fetched once and
        // set on both. Of the six candidates for "cat", the three with small-letter extensions
        // remain.
        auto& w = byName[name];
        if (!w) {
            w = std::make_shared<Wanted>();
            w->name = name;
            // A web server tells letter case apart; lists name their pictures in small letters.
            for (const std::string& file : namesFor(name))
                if (file.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", file.rfind('.')) == std::string::npos)
                    w->files.push_back(file);
        }
        w->questions.push_back(k);
    }
    named_.clear();
    for (auto& [name, w] : byName) {
        // A name without candidates is skipped before it is counted; counted, it would start a
        // chain with nothing to ask for.
        if (w->files.empty()) continue;
        ++pending_;
        fetchNext(w);
    }
}

void WebListPictures::fetchNext(const std::shared_ptr<Wanted>& w) {
    // The chain ends here without a picture; its questions keep the image they had.
    if (w->tried >= w->files.size()) {
        --pending_;
        return;
    }
    zw::WebOptions options;
    options.maxBodyBytes = std::size_t(16) << 20;
    options.totalTimeoutMs = 20000;
    // The counter moves on before the request is sent, so a retry from the callback takes the next
    // name.
    const std::string file = w->files[w->tried++];
    auto request = zw::WebRequest::get(addressOf(listAddress_, file), options);
    requests_.push_back(request);
    // alive_ is the one strong reference, so this weak copy expires with the object; the callback
    // must test it before touching any member.
    std::weak_ptr<int> alive = alive_;
    request->onDone([this, alive, w, file](const zw::WebRequest& r) {
        if (alive.expired()) return;
        const std::string& body = r.text();
        // A reply without an error may still be something else, such as an HTML page, and then
        // counts as a miss.
        if (!r.error().empty() || !looksLikePicture(body)) return fetchNext(w);
        // From here the chain ends whatever happens: if writing or loading fails, no further name
        // is tried, but pending_ still falls.
        const std::string written = fetchedPictures().write(body, fs::path(file).extension().string());
        if (zw::SpriteRef sprite = written.empty() ? nullptr : zw::loadSpriteFile(written, w->name))
            for (size_t k : w->questions)
                if (questions_ && k < questions_->size()) (*questions_)[k].image = sprite;
        --pending_;
    });
}

}  // namespace Owlery
