#pragma once
// A picture resource: straight (not premultiplied) RGBA bytes, rows top first. Content registers
// pictures by path with Resources::Register (an icon drawn in code, a decoded file); a widget Image
// names one by that path as its sprite.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Picture : public Asset {
public:
    Picture(std::string pictureName, int w, int h)
        : Asset(std::move(pictureName)),
          width(w),
          height(h),
          rgba(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0) * 4) {}

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // Whether the byte count matches the size (a factory's mistake otherwise).
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

}  // namespace engine
