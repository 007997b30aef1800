#pragma once
// A lamp that lights the "Lit" surfaces near it: a head light's cone on the road, a street lamp's
// pool. Data only; the renderer reads it. The sun is not one of these (see RenderSettings).
//
// A spot light shines along its object's forward axis (+z); a point light (spotAngle 360 or more)
// shines every way. Light falls off smoothly to nothing at `range`, so a lamp never lights what lies
// beyond it and the renderer may leave out every lamp whose range the view cannot see.
//
// Contract: the renderer draws at most RenderSystem::kMaxLights lamps per camera and picks them
// each frame: higher `priority` first, then nearest to a point a little ahead of the camera. Content keeps
// the player's own lamps above the rest so they never drop out of the picture.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
public:
    bool enabled = true;
    Color color = Color::white();
    float intensity = 1;         // 0..about 4; multiplies the colour
    float range = 25;            // metres at which the light has faded to nothing
    float spotAngle = 50;        // full cone, degrees; 360 makes a point light
    float innerFraction = 0.6f;  // 0..1 of the cone drawn at full strength; the rest fades to the edge
    int priority = 0;            // kept first when more lamps are in view than the renderer draws
};

}  // namespace engine
