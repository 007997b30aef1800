#pragma once
// Running a program from a test through the shell (header only, std only): its exit code and what it
// wrote, kept in files in a scratch folder so a run with much output cannot block on a pipe.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct ProcessRun {
    int exitCode = -1;  // -1: ended by a signal
    std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of `text` that contain `needle`.
inline int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Runs `command` with sh, its stdout and stderr in `scratch`/stdout.txt and stderr.txt.
inline ProcessRun RunShell(const std::string& command, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    ProcessRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

}  // namespace testsupport
