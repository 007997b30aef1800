/*
 * Turns file names into paths inside the saved game's folder and moves whole files in and out of
 * it. Saving and downloading share one helper that fills a temporary file and renames it over the
 * target; a download must first pass the picture check. A finished download then raises a flag in
 * AdsQz, and the display reloads its pictures on its next pass. An empty path from PathForFile
 * means there is nowhere to write, and DownloadFile ends at once on it.
 */
#include "game/services/FileManager.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/AdsQz.h"
#include "game/services/PictureCheck.h"

namespace {

constexpr const char* kTag = "promo";

// Writes `bytes` to `temp` and renames it over `path`; the temporary goes on any failure.
bool WriteReplacing(std::string_view bytes, const std::string& path, const std::string& temp,
                    std::string& error) {
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + temp;
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Bytes may still sit in the stream's buffer, so a full disk can show up only here;
        // flushing before the test catches it while the old file is untouched.
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built first because the removal below overwrites `ec`.
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// With process id 42, "d/Qz.wat" and "tmp" give "d/Qz.wat.tmp-42". Staying in the target's folder
// keeps the rename within one directory, and the id keeps two running processes from sharing a
// temporary.
std::string TempBeside(const std::string& path, const char* kind) {
    return path + "." + kind + "-" + std::to_string(::getpid());
}

}  // namespace

std::filesystem::path FileManager::Folder() {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    if (!store.persistent()) return {};
    return store.file().parent_path();
}

std::string FileManager::PathForFile(const std::string& filename) {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) {
        engine::Log::Once(
            engine::LogLevel::Log, kTag,
            "the saved game is kept in memory: no promotion cache or pictures on disk this session");
        return {};
    }
    // "a\b/c.png" becomes "c.png", while "pics/" leaves an empty name and is refused below.
    const std::size_t cut = filename.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? filename : filename.substr(cut + 1);
    if (last.empty() || last == "." || last == "..") {
        engine::Log::Warning(kTag, "refused the file name \"" + filename + "\": it names no file");
        return {};
    }
    return (folder / last).string();
}

bool FileManager::SaveNativeFile(std::string_view bytes, const std::string& path) {
    std::string error;
    if (WriteReplacing(bytes, path, TempBeside(path, "tmp"), error)) return true;
    engine::Log::Warning(kTag, error);
    return false;
}

std::optional<std::vector<std::uint8_t>> FileManager::ReadFile(const std::string& filePath,
                                                               std::string& error) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        error = "cannot open " + filePath;
        return std::nullopt;
    }
    // The extra parentheses stop this from parsing as a function declaration. An empty file yields
    // an empty vector, not an error.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + filePath;
        return std::nullopt;
    }
    return bytes;
}

// Both strings are taken by value so that they live in the coroutine's frame; references could
// dangle once the routine suspends.
engine::Routine FileManager::DownloadFile(std::string url, std::string filePath) {
    if (filePath.empty()) co_return;
    engine::net::HttpRequest request;
    request.url = url;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.totalTimeoutMs = kTotalTimeoutMs;
    request.maxBytes = kMaxPictureBytes;
    auto transfer = engine::net::HttpTransfer::Start(std::move(request));
    // The wait holds a plain pointer: the transfer lives in this frame, and g++ 12 may destroy the
    // temporaries of a co_await expression twice (a captured shared_ptr would be released early).
    engine::net::HttpTransfer* inFlight = transfer.get();
    co_await engine::WaitUntil([inFlight] { return inFlight->done(); });

    // The picture on disk is replaced only by a whole picture: a failed, cut, empty or undecodable
    // download leaves the last good one in place.
    const engine::net::HttpResult& result = transfer->result();
    if (!result.ok) {
        engine::Log::Info(kTag,
                          "download of " + url + " failed (" + result.error + "); " + filePath + " stays");
        co_return;
    }
    std::string why;
    if (!IsPicture(result.body, why)) {
        engine::Log::Warning(
            kTag, "download of " + url + " is not a picture (" + why + "); " + filePath + " stays");
        co_return;
    }
    std::string error;
    if (!WriteReplacing(result.body, filePath, TempBeside(filePath, "download"), error)) {
        engine::Log::Warning(kTag, "download of " + url + ": " + error);
        co_return;
    }
    engine::Log::Info(kTag, "downloaded " + url + " to " + filePath);
    // Set only after the rename, so the reload it triggers finds the new picture on disk.
    AdsQz::bUpdateImageToBtn = true;
}
