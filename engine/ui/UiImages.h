#pragma once
// Every image the widget draw list refers to: the font atlas pages ("font:..." keys) and the sprites.
// The renderer asks this one source for each command's texture.

#include <string>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"

namespace engine {

class UiImages : public UiImageSource {
public:
    FontAtlas fonts;    // glyph pages, filled while draw lists are built
    UiSprites sprites;  // pictures registered by content

    UiImages() = default;
    explicit UiImages(std::string fontDirectory) : fonts(std::move(fontDirectory)) {}

    const UiImage* Find(const std::string& key) override {
        return key.rfind("font:", 0) == 0 ? fonts.Find(key) : sprites.Find(key);
    }
};

}  // namespace engine
