#pragma once
// The files around a store, for tests that damage them, block them or check they were left alone:
// byte snapshots of a store and its -wal/-shm, the names damaged files are kept under, and a store
// with real content to damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine::storage_test {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << file;
}

inline std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// The bytes of a file (or of each file in a folder) and of its -wal and -shm companions, by suffix;
// a companion that is a folder shows as "<folder>".
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> parts;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path)) {
            parts["/" + entry.path().filename().string()] = ReadBytes(entry.path());
        }
    } else if (fs::exists(path)) {
        parts[""] = ReadBytes(path);
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path file = WithSuffix(path, companion);
        if (fs::is_directory(file)) {
            parts[companion] = "<folder>";
        } else if (fs::exists(file)) {
            parts[companion] = ReadBytes(file);
        }
    }
    return parts;
}

inline void ExpectKeeps(const std::map<std::string, std::string>& original,
                        const std::filesystem::path& kept) {
    const auto now = Snapshot(kept);
    for (const auto& [part, bytes] : original) {
        ASSERT_TRUE(now.contains(part)) << kept << " lacks " << part;
        EXPECT_TRUE(now.at(part) == bytes) << kept << part << " does not hold the original bytes";
    }
}

inline bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<name>.corrupt-YYYYmmdd-HHMMSS", optionally followed by "-<n>".
inline bool IsAsideName(const std::string& name, const std::string& original) {
    const std::string prefix = original + ".corrupt-";
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.size() < 15 || !AllDigits(rest.substr(0, 8)) || rest[8] != '-' ||
        !AllDigits(rest.substr(9, 6))) {
        return false;
    }
    return rest.size() == 15 || (rest[15] == '-' && AllDigits(rest.substr(16)));
}

// Names the store gave bad copies of `file`, companions left out, in name order.
inline std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (IsAsideName(name, file.filename().string())) kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// A store of several pages, so that cutting or spoiling one page leaves the others readable; it
// holds 123 coins.
inline void WriteRealStore(const std::filesystem::path& file) {
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->persistent());
    store->SetInt("STR_COINS", 123);
    for (int i = 0; i < 400; ++i) {
        store->SetString("filler " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
}

}  // namespace engine::storage_test
