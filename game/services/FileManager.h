#pragma once
// The promotion's files: the cache "Qz.wat" and the downloaded pictures, all in the game's file folder
// (the folder of the saved game, see engine/storage/PlayerPrefs and --data-dir).
//
// Names from the server are outside input: PathForFile keeps only their last component, so every file
// stays in that folder. A session whose saved game lives in memory has no file folder: PathForFile
// answers empty (said once in the log) and the promotion keeps no cache and no pictures.
//
// Writes are atomic: the bytes go to a temporary file beside the target, which is renamed over it
// only when complete, so a crash or a failed download never leaves half a file under the real name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

class FileManager {
public:
    // Limits of one picture download (outside input).
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 30000;
    static constexpr std::size_t kMaxPictureBytes = 8u * 1024u * 1024u;

    // The game's file folder; empty in a session kept in memory.
    static std::filesystem::path Folder();
    // The folder joined with the last component of `filename` ('/' and '\\' both separate). Empty,
    // with a log line, when there is no folder or the last component is empty, "." or "..".
    static std::string PathForFile(const std::string& filename);

    // Creates or replaces the file at `path` with `bytes`, atomically. False with a log line on failure.
    static bool SaveNativeFile(std::string_view bytes, const std::string& path);
    // The whole file, or nothing with `error` saying why (missing, unreadable).
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& filePath, std::string& error);

    // A timed routine: downloads `url` and, only when the download completed (2xx, not cut, within
    // kMaxPictureBytes) and the bytes decode as a picture, replaces `filePath` with them and sets
    // AdsQz::bUpdateImageToBtn. Anything else logs one line and leaves the file on disk as it was.
    static engine::Routine DownloadFile(std::string url, std::string filePath);
};
