#pragma once
// The physics layers of the race content. Rays (traffic and police lane scans, the autopilot) use
// kRayMask, which holds the player, traffic and police bodies and nothing else: trigger volumes and
// walls sit on layers no ray includes.

#include <cstdint>

namespace content {

constexpr int kLayerDefault = 0;   // road, walls, scenery
constexpr int kLayerTriggers = 1;  // every trigger volume
constexpr int kLayerPlayer = 2;    // the player's car body
constexpr int kLayerDetail = 3;    // lane dashes and reflectors, drawn near only (kDetailMeters)
constexpr int kLayerTraffic = 10;  // traffic car bodies
constexpr int kLayerPolice = 13;   // the police car body
constexpr std::uint32_t kRayMask = (1u << kLayerPlayer) | (1u << kLayerTraffic) | (1u << kLayerPolice);
// Where the details stop being drawn, in the window and in the rear-view mirror: about where a
// reflector or a dash (0.15 m) shrinks to half a pixel at 1280x720 in each one's field of view.
constexpr float kDetailMeters = 150.0f;
constexpr float kMirrorDetailMeters = 40.0f;
static_assert(kRayMask == 9220, "the traffic and police rays see layers 2, 10 and 13");

}  // namespace content
