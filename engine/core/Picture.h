#pragma once
// A picture resource: straight (not premultiplied) RGBA bytes, rows top first. Content registers
// pictures by path with Resources::Register (an icon drawn in code, a decoded file); a widget Image
// names one by that path as its sprite.
//
// `version` is unique to each picture's contents in the process: a new picture gets a fresh one,
// and whoever changes `rgba`, `width` or `height` in place calls Touch(), so anything holding a copy
// of the pixels (the immediate layer's textures) knows to take them again. The decoder and the
// scaler in engine/image do so themselves.

#include <atomic>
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
    std::uint64_t version = NextVersion();  // see above; copies share it until one is touched

    // Marks the pixels as changed.
    void Touch() { version = NextVersion(); }

    // Whether the byte count matches the size (a factory's mistake otherwise).
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }

private:
    static std::uint64_t NextVersion() {
        static std::atomic<std::uint64_t> last{0};  // pictures are made on worker threads too
        return ++last;
    }
};

}  // namespace engine
