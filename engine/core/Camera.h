#pragma once
// A viewpoint the renderer draws from. Data only; the render back end reads it.

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

struct RenderTexture {
    int width = 384;
    int height = 128;
};

class Camera final : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;  // cameras draw in increasing depth; higher draws over lower
    Color backgroundColor = Color::FromBytes(120, 170, 230);
    std::shared_ptr<RenderTexture> targetTexture;  // null: the window; else drawn into this texture
    // A camera drawing into a texture redraws it only once this many seconds (unscaled) have passed
    // since it last did, and shows its last picture in between. 0 redraws every frame, straight into
    // its place in the window (the texture's size then only sets the picture's).
    float redrawInterval = 0;
    // Per layer, how far away its renderers are still drawn, in metres; 0 leaves it to the far plane.
    // Small details (lane dashes, reflectors) go on a layer of their own that stops short: past
    // where they shrink under a pixel they only glitter, yet cost as much to set up as a near one.
    std::array<float, 32> layerCullDistances{};
};

}  // namespace engine
