/*
 * Keeps one constant row of settings per race map and hands out references into that table. The
 * map id is the row index, so the order of the rows matters: moving one gives its id another map's
 * road and look. Lane centres are written out, not computed, and sit evenly about x = 0: a width
 * of 3.6 gives 1.8 and 1.8 + 3.6 = 5.4 on each side. Change laneWidth and laneX together.
 */
#include "content/race/MapLayout.h"

#include <iterator>

#include "game/progress/MapManager.h"

namespace content {

using engine::Color;

namespace {

// Every field named, so a level designer reads each map as a list of its own values.
const MapLayout kLayouts[] = {
    {
        .sceneName = "Play0",
        .character = "daytime highway",
        .laneX = {-5.4f, -1.8f, 1.8f, 5.4f},
        .laneWidth = 3.6f,
        .segmentCount = 6,
        .segmentLength = 100.0f,
        .wallX = 7.6f,
        .skyColor = Color::FromBytes(118, 172, 232),
        .fogColor = Color::FromBytes(190, 214, 236),
        .fogStart = 120.0f,
        .fogEnd = 520.0f,
        .roadColor = Color::FromBytes(62, 64, 70),
        .groundColor = Color::FromBytes(92, 150, 70),
        .sunColor = Color::FromBytes(255, 246, 228),
        .sunIntensity = 1.0f,
        .streetLights = false,
        .headLightsOn = false,
    },
    {
        .sceneName = "Play1",
        .character = "desert road at dusk",
        .laneX = {-5.25f, -1.75f, 1.75f, 5.25f},
        .laneWidth = 3.5f,
        .segmentCount = 6,
        .segmentLength = 120.0f,
        .wallX = 7.4f,
        .skyColor = Color::FromBytes(236, 140, 84),
        .fogColor = Color::FromBytes(214, 150, 110),
        .fogStart = 90.0f,
        .fogEnd = 480.0f,
        .roadColor = Color::FromBytes(70, 60, 58),
        .groundColor = Color::FromBytes(196, 150, 96),
        .sunColor = Color::FromBytes(255, 170, 110),
        .sunIntensity = 0.7f,
        .streetLights = false,
        .headLightsOn = true,
    },
    {
        .sceneName = "Play2",
        .character = "city street at night",
        .laneX = {-5.1f, -1.7f, 1.7f, 5.1f},
        .laneWidth = 3.4f,
        .segmentCount = 8,
        .segmentLength = 80.0f,
        .wallX = 7.2f,
        .skyColor = Color::FromBytes(14, 18, 36),
        .fogColor = Color::FromBytes(20, 24, 40),
        .fogStart = 40.0f,
        .fogEnd = 340.0f,
        .roadColor = Color::FromBytes(40, 42, 48),
        .groundColor = Color::FromBytes(34, 34, 40),
        .sunColor = Color::FromBytes(120, 130, 170),
        .sunIntensity = 0.25f,
        .streetLights = true,
        .headLightsOn = true,
    },
};

// The array takes its size from its rows, so adding a map without raising kMapCount, or the
// reverse, stops the build. Only the count is checked, not the order.
static_assert(std::size(kLayouts) == MapManager::kMapCount, "one layout per map");

}  // namespace

const MapLayout& LayoutOf(int mapId) {
    // Keeps the index inside the table: with three rows, -1 and 3 both give Play0's row.
    if (mapId < 0 || mapId >= MapManager::kMapCount) mapId = 0;
    return kLayouts[mapId];
}

}  // namespace content
