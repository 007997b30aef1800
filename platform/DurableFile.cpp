/*
 * Reads and replaces whole files on a POSIX system. WriteDurably goes through a temporary file, a
 * sync and a rename, in that order, and reports failure as false. KeepAside moves a file to a free
 * numbered name.
 */
#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

std::string ReadAll(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file that opened gives true and an empty string; a failed open sets the fail bit
    // without end-of-file and gives false.
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

// Writes `bytes` to `file` through a synced temporary and a rename, so a reader sees the old file or
// the new one, never half of one. `mode` is applied at creation.
bool WriteDurably(const fs::path& file, std::string_view bytes, mode_t mode) {
    // Kept in the same directory, since rename cannot cross file systems.
    const fs::path temp = file.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // open filters the mode through the umask and ignores it for an existing temporary; fchmod
    // sets it exactly.
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop continues from done.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename makes it visible under the real name.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so it runs even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the directory makes the rename itself durable; its outcome does not change the
    // result.
    int dirFd = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// A free "<file>.bad-N" name beside `file`.
fs::path AsideName(const fs::path& file) {
    // With .bad-1 and .bad-2 present, this returns .bad-3.
    for (int n = 1;; ++n) {
        fs::path candidate = file.string() + ".bad-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

fs::path KeepAside(const fs::path& file, const char* tag) {
    std::error_code ec;
    fs::path aside = AsideName(file);
    fs::rename(file, aside, ec);
    if (ec)
        engine::Log::Error(tag, "could not keep " + file.string() + " aside: " + ec.message());
    else
        engine::Log::Error(tag, file.filename().string() + " was kept aside as " + aside.filename().string());
    return ec ? fs::path() : aside;
}

}  // namespace platform
