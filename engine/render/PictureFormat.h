#pragma once
// The picture files the window can write, chosen by the file name's extension (".png"; ".jpg" or
// ".jpeg"; any letter case). Header only, so a command-line parser can refuse a name it could never
// write without linking the renderer.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PictureFormat { Png, Jpeg };

// The format `path` asks for; nothing for any other extension, or none.
inline std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "png") return PictureFormat::Png;
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    return std::nullopt;
}

}  // namespace engine
