#pragma once
// Draws UiDrawLists over the 3D picture: window pixels, top-left origin, straight-alpha blending,
// no depth. Images are uploaded by key on first use and again when their `version` (or size)
// changes; a key the image source does not know draws as plain colour.
//
// Each list is drawn into a numbered slot (one per layer of the frame); a slot keeps its buffers and
// uploads again only when its list differs from the last one drawn there. Neighbouring commands that
// can share a texture (plain colour shares any) go out as one draw call. Render-internal (GL).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/StreamBuffer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class UiRenderer {
public:
    // `clock` tells the slots' buffers when a frame that drew from them is done.
    explicit UiRenderer(const FrameClock& clock);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // A GL texture the caller owns, drawn for `key` instead of asking the image source (the mirror).
    void SetExternalTexture(const std::string& key, GLuint texture) { external[key] = texture; }
    void ClearExternalTextures() { external.clear(); }

    void Draw(const UiDrawList& list, UiImageSource* images, int windowWidth, int windowHeight, int slot = 0);
    int textureCount() const { return static_cast<int>(textures.size()); }
    // Counted since construction: buffer uploads and draw calls.
    long uploadCount() const { return uploads; }
    long drawCallCount() const { return drawCalls; }

private:
    struct Uploaded {
        GLuint texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };
    struct Slot {
        explicit Slot(const FrameClock& clock)
            : vertexStream(clock, 64 << 10), indexStream(clock, 16 << 10) {}
        StreamBuffer vertexStream, indexStream;
        StreamBuffer::Slice vertexSlice, indexSlice;  // the last upload
        std::vector<UiVertex> vertices;               // as last uploaded (plain colour marked)
        std::vector<std::uint32_t> indices;
    };
    struct Run {  // one draw call
        GLuint texture = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    GLuint TextureFor(const std::string& key, UiImageSource* images);
    void Prepare(const UiDrawList& list, UiImageSource* images, Slot& slot);

    std::unique_ptr<GlProgram> program;
    GLint screenUniform = -1;
    GLint textureUniform = -1;
    const FrameClock& clock;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<UiVertex> staged;  // reused by Prepare
    std::vector<Run> runs;         // this list's draw calls
    long uploads = 0, drawCalls = 0;
    GLuint white = 0;
    std::unordered_map<std::string, Uploaded> textures;
    std::unordered_map<std::string, GLuint> external;
};

}  // namespace engine
