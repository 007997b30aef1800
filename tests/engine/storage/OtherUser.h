#pragma once
// Permission faults for tests that may run as root. Root reads and writes every file, so a store
// "owned by another user" only shows its fault to someone else: as root, the files marked foreign stay
// root's and the check runs in a child process that has become kOtherUid; as anyone else, the marked
// files lose this user's access and the child stays this user.
//
//     HandOver(dir, file, {{"-shm", Access::None}});
//     EXPECT_EQ(InChild(true, [&] { ...; return std::string(); }), "");

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::storage_test {

inline constexpr uid_t kOtherUid = 65534;  // "nobody" on Debian; any uid serves

inline bool IsRoot() {
    return geteuid() == 0;
}

// What the other user may still do with a foreign file.
enum class Access { None, Read };

struct Foreign {
    std::string suffix;  // "" for the store file itself, "-wal", "-shm"
    Access access;
};

// Marks `parts` of the store `file` (which lives in `dir`) as someone else's, as described above.
inline void HandOver(const std::filesystem::path& dir, const std::filesystem::path& file,
                     const std::vector<Foreign>& parts) {
    namespace fs = std::filesystem;
    if (IsRoot()) {
        // The folder and everything else in it become the other user's: it runs the game there.
        lchown(dir.c_str(), kOtherUid, kOtherUid);
        for (const auto& entry : fs::directory_iterator(dir))
            lchown(entry.path().c_str(), kOtherUid, kOtherUid);
    }
    for (const Foreign& part : parts) {
        fs::path path = file;
        path += part.suffix;
        if (IsRoot()) {
            lchown(path.c_str(), 0, 0);
            chmod(path.c_str(), part.access == Access::None ? 0600 : 0644);
        } else {
            chmod(path.c_str(), part.access == Access::None ? 0000 : 0444);
        }
    }
}

// Gives the files back to this user with ordinary permissions, so the test can look at them.
inline void TakeBack(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const uid_t self = geteuid();
    const gid_t group = getegid();
    lchown(dir.c_str(), self, group);
    chmod(dir.c_str(), 0700);
    for (const auto& entry : fs::directory_iterator(dir)) {
        lchown(entry.path().c_str(), self, group);
        if (!entry.is_directory()) chmod(entry.path().c_str(), 0644);
    }
}

// Runs `check` in a forked child, as kOtherUid when `otherUser` and this process is root. Returns
// what `check` returned ("" for a pass), or how the child failed. The child never returns to the test
// runner: it leaves with _exit, so no test state of the parent runs twice.
inline std::string InChild(bool otherUser, const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe";
    const pid_t child = fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        close(fds[0]);
        std::string report;
        if (otherUser && IsRoot() &&
            (setgroups(0, nullptr) != 0 || setresgid(kOtherUid, kOtherUid, kOtherUid) != 0 ||
             setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)) {
            report = "cannot become uid " + std::to_string(kOtherUid);
        } else {
            report = check();
        }
        for (std::size_t sent = 0; sent < report.size();) {
            const ssize_t n = write(fds[1], report.data() + sent, report.size() - sent);
            if (n <= 0 && errno != EINTR) _exit(2);
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            report.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return report + " (the child ended with status " + std::to_string(status) + ")";
    }
    return report;
}

}  // namespace engine::storage_test
