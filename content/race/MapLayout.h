#pragma once
// The layout constants of each race map, in one place: the lane table, the road loop, the walls and
// the look. Every race scene is built from one of these.

#include <array>

#include "engine/core/Color.h"

namespace content {

struct MapLayout {
    const char* sceneName;       // "Play" + map id
    const char* character;       // what the map is, for the log and the window title
    std::array<float, 4> laneX;  // world x of lanes One..Foure
    float laneWidth;             // metres between lane centres
    int segmentCount;            // road segments in the loop (more than 4 hides the farthest two)
    float segmentLength;         // metres of road per segment
    float wallX;                 // world x of each side wall's inner face (mirrored)
    engine::Color skyColor;
    engine::Color fogColor;
    float fogStart, fogEnd;  // metres from the camera
    engine::Color roadColor;
    engine::Color groundColor;
    engine::Color sunColor;
    float sunIntensity;  // 0..1; low at night, when head lights matter
    bool streetLights;   // lamps along the road
    bool headLightsOn;   // traffic drives with lights on

    // How far a segment jumps when it leapfrogs: the whole loop, so it lands right after the last.
    float loopDistance() const { return segmentLength * static_cast<float>(segmentCount); }
    float roadHalfWidth() const { return wallX; }
};

// Maps 0 .. MapManager::kMapCount - 1: a daytime highway, a desert road at dusk, a city street at
// night. Any other id reads as map 0.
const MapLayout& LayoutOf(int mapId);

}  // namespace content
