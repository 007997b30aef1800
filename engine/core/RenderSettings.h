#pragma once
// How the 3D world looks: the sky, the fog and the one directional light. A plain process-wide
// struct the scenes fill when they are built (the race scenes from their MapLayout); the renderer
// reads it every frame. Plain data beside Camera and Material, so content fills it without the
// renderer; a new process starts from the defaults.

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

struct RenderSettings {
    Color skyColor = Color::FromBytes(120, 170, 230);  // what every camera clears to
    Color fogColor = Color::FromBytes(170, 195, 225);  // what distant surfaces fade toward
    float fogStart = 60;                               // metres from the camera where the fog begins
    float fogEnd = 400;  // metres where surfaces are all fog; fogEnd <= fogStart turns fog off
    Vector3 sunDirection = Vector3(0.3f, -1.0f, 0.45f);  // the way the sunlight travels, world frame
    Color sunColor = Color::white();
    float sunIntensity = 1;                      // 0..1 (and a little above); low at night
    Color ambient = Color(0.35f, 0.37f, 0.42f);  // light that reaches every surface, sun or not

    // The settings the renderer draws with.
    static RenderSettings& Current();
    // Puts the defaults back.
    static void Reset() { Current() = RenderSettings(); }
};

}  // namespace engine
