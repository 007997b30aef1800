#include "game/services/GameQzManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/services/FileManager.h"
#include "game/services/PictureCheck.h"
#include "game/services/RyxAds.h"

void GameQzManager::loadTextures() {
    for (GameQz& entry : gameQzS) {
        entry.texture = std::make_shared<engine::Picture>("promo:" + entry.filename, 1, 1);
        const std::string path = FileManager::PathForFile(entry.filename);
        std::string error;
        std::optional<std::vector<std::uint8_t>> bytes;
        if (!path.empty()) bytes = FileManager::ReadFile(path, error);
        if (!bytes) {
            entry.texture.reset();
            if (!path.empty()) engine::Log::Info("promo", "no picture for " + entry.package + ": " + error);
            continue;
        }
        if (!DecodePromoPicture(*bytes, *entry.texture, error)) {
            // A file that exists but does not decode counts as no picture: the display then shows
            // the placeholder for a button and nothing for a full-screen entry.
            entry.texture.reset();
            engine::Log::Warning("promo", path + " is not a picture (" + error + ")");
            continue;
        }
        ScalePromoPicture(*entry.texture, RyxAds::xScale, RyxAds::yScale);
    }
}
