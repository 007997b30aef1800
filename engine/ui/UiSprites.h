#pragma once
// Pictures the widgets name by sprite path, registered by content as RGBA images (a steering wheel
// drawn in code, an icon decoded from a file).
//
// Contract: registering a path again replaces its image and bumps the image's version, so the renderer
// re-uploads it; pointers from Find stay valid until the path is replaced or removed. A path not
// registered here is looked up once among the Picture resources (engine/core/Picture.h) and copied in
// on success; a resource that is not a valid picture is said once in the log. An Image whose sprite
// is found nowhere draws plain colour. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

namespace engine {

class UiSprites : public UiImageSource {
public:
    // Registry.
    void Register(const std::string& path, UiImage image);
    void Remove(const std::string& path);
    bool Contains(const std::string& path) const { return images.count(path) != 0; }

    // UiImageSource: the image registered under `path`, or null.
    const UiImage* Find(const std::string& path) override;

private:
    std::unordered_map<std::string, std::unique_ptr<UiImage>> images;
};

}  // namespace engine
