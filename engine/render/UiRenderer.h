#pragma once
// Draws UiDrawLists over the 3D picture: window pixels, top-left origin, straight-alpha blending,
// no depth. Images are uploaded by key on first use and again when their `version` (or size)
// changes; a key the image source does not know draws as plain colour. Render-internal (GL).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // A GL texture the caller owns, drawn for `key` instead of asking the image source (the mirror).
    void SetExternalTexture(const std::string& key, GLuint texture) { external[key] = texture; }
    void ClearExternalTextures() { external.clear(); }

    void Draw(const UiDrawList& list, UiImageSource* images, int windowWidth, int windowHeight);
    int textureCount() const { return static_cast<int>(textures.size()); }

private:
    struct Uploaded {
        GLuint texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
    };
    GLuint TextureFor(const std::string& key, UiImageSource* images);

    std::unique_ptr<GlProgram> program;
    GLint screenUniform = -1;
    GLint textureUniform = -1;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint white = 0;
    std::unordered_map<std::string, Uploaded> textures;
    std::unordered_map<std::string, GLuint> external;
};

}  // namespace engine
