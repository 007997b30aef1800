#include "content/race/MapLayout.h"

#include <iterator>

#include "game/progress/MapManager.h"

namespace content {

using engine::Color;

namespace {

const MapLayout kLayouts[] = {
    {"Play0",
     "daytime highway",
     {-5.4f, -1.8f, 1.8f, 5.4f},
     3.6f,
     6,
     100.0f,
     7.6f,
     Color::FromBytes(118, 172, 232),
     Color::FromBytes(190, 214, 236),
     120.0f,
     520.0f,
     Color::FromBytes(62, 64, 70),
     Color::FromBytes(92, 150, 70),
     Color::FromBytes(255, 246, 228),
     1.0f,
     false,
     false},
    {"Play1",
     "desert road at dusk",
     {-5.25f, -1.75f, 1.75f, 5.25f},
     3.5f,
     6,
     120.0f,
     7.4f,
     Color::FromBytes(236, 140, 84),
     Color::FromBytes(214, 150, 110),
     90.0f,
     480.0f,
     Color::FromBytes(70, 60, 58),
     Color::FromBytes(196, 150, 96),
     Color::FromBytes(255, 170, 110),
     0.7f,
     false,
     true},
    {"Play2",
     "city street at night",
     {-5.1f, -1.7f, 1.7f, 5.1f},
     3.4f,
     8,
     80.0f,
     7.2f,
     Color::FromBytes(14, 18, 36),
     Color::FromBytes(20, 24, 40),
     40.0f,
     340.0f,
     Color::FromBytes(40, 42, 48),
     Color::FromBytes(34, 34, 40),
     Color::FromBytes(120, 130, 170),
     0.25f,
     true,
     true},
};

static_assert(std::size(kLayouts) == MapManager::kMapCount, "one layout per map");

}  // namespace

const MapLayout& LayoutOf(int mapId) {
    if (mapId < 0 || mapId >= MapManager::kMapCount) mapId = 0;
    return kLayouts[mapId];
}

}  // namespace content
