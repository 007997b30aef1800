#pragma once
// Files the stand-ins keep in the player's data folder: read whole, written so that a crash leaves
// the old file or the new one and never half of one, and kept aside (never overwritten) when they
// cannot be read.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The whole file; `ok` false when it could not be read.
std::string ReadAll(const std::filesystem::path& file, bool& ok);
// Writes `bytes` through a synced temporary and a rename; `mode` is applied at creation.
bool WriteDurably(const std::filesystem::path& file, std::string_view bytes, mode_t mode);
// A free "<file>.bad-N" name beside `file`.
std::filesystem::path AsideName(const std::filesystem::path& file);
// Renames `file` to AsideName(file) and says so in an error line under `tag`; the new name, or empty
// when the rename failed (also said).
std::filesystem::path KeepAside(const std::filesystem::path& file, const char* tag);

}  // namespace platform
