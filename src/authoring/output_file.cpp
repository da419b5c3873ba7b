#include "authoring/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "quiz/list_messages.h"

namespace authoring {

namespace {

namespace fs = std::filesystem;

// The temporary file that a signal must remove, and the handlers it replaced. One output file is
// written at a time.
char g_temp[PATH_MAX + 1];
volatile std::sig_atomic_t g_armed = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
struct sigaction g_before[std::size(kSignals)];

extern "C" void removeTempAndEnd(int sig) {
    if (g_armed) ::unlink(g_temp);
    g_armed = 0;
    // Ends as the signal would have ended it without us.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void arm(const std::string& temp) {
    std::memcpy(g_temp, temp.c_str(), temp.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeTempAndEnd;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction before {};
        sigaction(kSignals[i], nullptr, &before);
        g_before[i] = before;
        // A signal the program was started to ignore stays ignored.
        if (before.sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
    g_armed = 1;
}

void disarm() {
    g_armed = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_before[i], nullptr);
}

// The file a path ends at, following symbolic links (a link to a file not made yet included).
std::optional<std::string> followLinks(std::string path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;  // a new file
            error = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        path = target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
    }
    error = ELOOP;
    return std::nullopt;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

std::optional<OutputFile> OutputFile::prepare(const std::string& path, std::string& why) {
    int error = 0;
    auto final = followLinks(path, error);
    if (!final) {
        why = Owlery::systemReasonInWords(error);
        return std::nullopt;
    }
    OutputFile out;
    out.final_ = *final;
    struct stat st {};
    if (::stat(out.final_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            why = Owlery::systemReasonInWords(EISDIR);
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) {
            why = "這不是一般的檔案";
            return std::nullopt;
        }
        // Write-protected: no write permission for this user, or none for anyone (which a
        // superuser would otherwise override).
        if (::access(out.final_.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
            why = "這個檔案設成了唯讀（沒有寫入的權限），所以沒有換掉它";
            return std::nullopt;
        }
        out.existed_ = true;
        out.mode_ = st.st_mode & 07777;
        out.owner_ = st.st_uid;
        out.group_ = st.st_gid;
    } else {
        out.mode_ = 0666 & ~currentUmask();
    }

    const fs::path target(out.final_);
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + (attempt ? "-" + std::to_string(attempt) : "") + ".part";
        const std::string temp = (target.parent_path() / name).string();
        if (temp.size() > PATH_MAX) {
            why = Owlery::systemReasonInWords(ENAMETOOLONG);
            return std::nullopt;
        }
        // The signals wait while the file is made and its removal armed, so that no moment
        // leaves it behind (nor removes a file of that name that is not ours).
        sigset_t block, before;
        sigemptyset(&block);
        for (int sig : kSignals) sigaddset(&block, sig);
        sigprocmask(SIG_BLOCK, &block, &before);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int openError = errno;
        if (fd >= 0) arm(temp);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (fd < 0) {
            errno = openError;
            if (errno == EEXIST) continue;
            why = errno == EACCES ? "沒有在這個資料夾裡建立檔案的權限" : Owlery::systemReasonInWords(errno);
            return std::nullopt;
        }
        ::close(fd);
        out.temp_ = temp;
        return out;
    }
    why = Owlery::systemReasonInWords(EEXIST);
    return std::nullopt;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : final_(std::move(other.final_)),
      temp_(std::exchange(other.temp_, std::string())),
      existed_(other.existed_),
      mode_(other.mode_),
      owner_(other.owner_),
      group_(other.group_) {}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (temp_.empty()) return;
    ::unlink(temp_.c_str());
    temp_.clear();
    disarm();
}

bool OutputFile::writeText(const std::string& text, std::string& why) {
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        why = Owlery::systemReasonInWords(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = Owlery::systemReasonInWords(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    // The content is on the disk before the name points at it.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        why = Owlery::systemReasonInWords(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = Owlery::systemReasonInWords(errno);
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& why) {
    // The owner and group of a file being replaced are kept as far as the system lets this user
    // keep them (the group at least, when the user is in it); the mode comes after, since a
    // change of owner clears the set-user and set-group bits.
    if (existed_ && ::chown(temp_.c_str(), uid_t(owner_), gid_t(group_)) != 0 &&
        ::chown(temp_.c_str(), uid_t(-1), gid_t(group_)) != 0) {
        // Neither: the new file belongs to this user, as any file the user makes does.
    }
    if (::chmod(temp_.c_str(), mode_t(mode_)) != 0) {
        why = Owlery::systemReasonInWords(errno);
        return false;
    }
    if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        why = Owlery::systemReasonInWords(errno);
        return false;
    }
    temp_.clear();
    disarm();
    return true;
}

}  // namespace authoring
