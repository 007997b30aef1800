/*
 * Keeps pixel images by path and fills gaps on demand. Find serves the map first, then loads a
 * picture resource and passes a copy of its pixels through Register, so both routes get the same
 * size check and later lookups stop at the map.
 */
#include "engine/ui/UiSprites.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Picture.h"
#include "engine/core/Resources.h"

namespace engine {

void UiSprites::Register(const std::string& path, UiImage image) {
    // A negative side counts as 0, because casting it to size_t would wrap to a huge number. A 2x3
    // image needs 24 bytes.
    const size_t expected = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                            static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        Log::Warning("ui", "sprite \"" + path + "\" has " + std::to_string(image.rgba.size()) +
                               " bytes for " + std::to_string(image.width) + "x" +
                               std::to_string(image.height) + " pixels; not registered");
        return;
    }
    std::unique_ptr<UiImage>& slot = images[path];
    // Read before the slot is overwritten: replacing version 4 gives 5, whatever version the new
    // image carries.
    const std::uint32_t version = slot ? slot->version + 1 : image.version;
    slot = std::make_unique<UiImage>(std::move(image));
    slot->version = version;
}

void UiSprites::Remove(const std::string& path) {
    images.erase(path);
}

const UiImage* UiSprites::Find(const std::string& path) {
    auto it = images.find(path);
    if (it != images.end()) return it->second.get();
    if (!Resources::IsRegistered(path)) return nullptr;
    std::shared_ptr<Picture> picture = Resources::Load<Picture>(path);
    if (!picture || !picture->valid()) {
        Log::Once(LogLevel::Warning, "ui",
                  "resource \"" + path + "\" is not a picture of whole pixels; drawn as plain colour");
        return nullptr;
    }
    UiImage image;
    image.width = picture->width;
    image.height = picture->height;
    image.rgba = picture->rgba;
    Register(path, std::move(image));
    // Register returns nothing and may have refused the image, so the map is asked again.
    it = images.find(path);
    return it == images.end() ? nullptr : it->second.get();
}

}  // namespace engine
