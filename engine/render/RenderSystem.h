#pragma once
// Draws the world and the widgets into the Window, once a frame in the engine's render phase.
//
// What a frame draws, in order:
//   1. every active Camera with a targetTexture (the rear-view mirror), in increasing depth, into
//      its own colour texture + depth buffer;
//   2. every active window Camera in increasing depth: the first clears to the sky colour, later
//      ones clear depth only and draw over it;
//   3. each active target-texture camera's picture as an inset at the top centre of the window,
//      mirrored left to right the way a rear-view mirror shows the road;
//   4. the widgets (the draw list the widget source fills), then the immediate layers in the order
//      added, then the frames-per-second label when enabled.
// Each camera draws every active, enabled MeshRenderer whose bounding sphere touches its view:
// opaque ones first, then translucent ones (a colour with alpha below 1, like the blob shadows)
// far to near, blended, without writing depth. Materials: "Lit" (the RenderSettings sun: Lambert
// plus a little specular, the ambient light, and up to kMaxLights lamps per camera, per pixel), "Unlit" (flat
// colour), "Emissive" (full
// "_EmissionColor", or "_DiffuseColor", whatever the sun does); per-vertex colours tint all three.
// Linear distance fog fades every surface toward the fog colour.
//
// Frames: the game's frame is left-handed (+z forward), GL's eye space is right-handed looking down
// -z. The view matrix is the camera's inverse pose followed by a z flip, here and nowhere else.
// The flip mirrors triangle winding: outward faces (counter-clockwise in the game's frame) reach GL
// clockwise. Opaque surfaces are not culled by winding (content need not be consistent); see-through
// ones draw their near side only.
//
// Contract:
// - The window must outlive the system, and its GL context must be current on this thread.
// - Meshes are uploaded once per `version` and held weakly: a mesh nobody holds loses its buffers
//   at the next frame. Cameras' target textures are held the same way.
// - Fillers and immediate layers run inside OnRender: they may append to the draw list and read
//   the world, never create, destroy or load anything.
// - The system resets RenderSettings to the defaults when it goes, for the next engine scope.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/FpsCounter.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Window;

class RenderSystem : public EngineSystem {
public:
    using DrawListFiller = std::function<void(UiDrawList&)>;

    // What the last frame drew, for tests and the benchmark.
    struct FrameStats {
        int cameras = 0;      // cameras drawn, target textures included
        int drawn = 0;        // mesh renderers drawn, summed over the cameras
        int drawCalls = 0;    // the GL draws that took: batching sends many small meshes in one
        int triangles = 0;    // triangles those draws sent
        int culled = 0;       // renderers left out by a camera's view volume
        int insets = 0;       // target-texture pictures shown in the window
        int uiIndices = 0;    // indices of the widget and immediate draw lists (insets not counted)
        int lights = 0;       // lamps lighting the picture, summed over the cameras
        int uiDrawCalls = 0;  // draw calls of the widget pass, insets and layers included
        int uiUploads = 0;    // widget-pass lists copied to the driver (unchanged ones are not)
    };

    // Lamps (engine::Light) one camera draws at most; the shader's arrays hold this many.
    static constexpr int kMaxLights = 4;

    static RenderSystem* Instance;  // the newest live render system, or null

    explicit RenderSystem(Window& window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The frame.
    void OnRender() override;
    // Shows the drawn frame (the buffer swap) and counts it for the FPS display. Call after Frame();
    // read pixels before it.
    void Present();

    // Widgets and tools.
    // The widget layer's draw list (the filler gets an empty list to fill or replace) and the images
    // its commands name; an empty filler draws none.
    void SetWidgets(DrawListFiller fill, UiImageSource* images);
    // Tools that draw over the widgets, in the order added, each into a list of its own drawn with
    // its own images (the widgets' when null); returns a handle for RemoveImmediateLayer.
    int AddImmediateLayer(DrawListFiller draw, UiImageSource* images = nullptr);
    void RemoveImmediateLayer(int handle);
    FpsCounter& fpsCounter() { return fps; }
    // Small meshes sharing a shader are drawn together (on by default); off draws each on its own,
    // the reference the batched picture is checked against.
    void SetBatching(bool on);

    // Reading back.
    const FrameStats& lastFrame() const { return stats; }
    int cachedMeshCount() const;
    // GL buffer objects the renderer holds right now, over every render system (a leak check).
    static int liveBufferCount();
    Window& window() const { return target; }

private:
    struct Gpu;
    Window& target;
    std::unique_ptr<Gpu> gpu;
    DrawListFiller widgets;
    UiImageSource* widgetImages = nullptr;
    struct ImmediateLayer {
        int handle = 0;
        DrawListFiller draw;
        UiImageSource* images = nullptr;
    };
    std::vector<ImmediateLayer> immediate;
    int nextLayerHandle = 1;
    FpsCounter fps;
    FrameStats stats;
};

}  // namespace engine
