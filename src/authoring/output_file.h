#pragma once
// A command's output file, written whole or not at all. The content goes to a hidden temporary
// file beside the file it replaces (".NAME.PID.part"), which is renamed over it once complete,
// so the old file stays as it was until the new one is whole. Through a symbolic link the file
// it names is written, and the link stays. An existing file keeps its permissions (and, where
// the system allows, its owner); a write-protected one is not replaced. The temporary file is
// removed on every way out: a failure, an exception, and a signal that ends the program
// (interrupt, hang-up, termination, quit).
#include <optional>
#include <string>

namespace authoring {

class OutputFile {
public:
    // Ready to write `path`; nothing when it cannot be written, `why` then saying why in words.
    static std::optional<OutputFile> prepare(const std::string& path, std::string& why);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    // Where to write the content (the temporary file, created empty).
    const std::string& tempPath() const { return temp_; }
    // The file that will be replaced or made (the target of a link).
    const std::string& finalPath() const { return final_; }

    bool writeText(const std::string& text, std::string& why);
    // Gives the written temporary file the final file's permissions and puts it in its place.
    bool commit(std::string& why);

private:
    OutputFile() = default;
    void discard();

    std::string final_;
    std::string temp_;
    bool existed_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0, group_ = 0;
};

}  // namespace authoring
