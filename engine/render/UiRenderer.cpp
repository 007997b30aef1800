/*
 * Turns a UI draw list into as few GL draw calls as its textures allow. Draw sets the GL state,
 * then Prepare picks a texture for each command through TextureFor, gathers the commands into runs
 * and refreshes the slot's buffers if the geometry changed; Draw then sends one call per run. The
 * staged vertices and the runs are scratch shared by all slots and rebuilt for each list, so they
 * hold good only within one Draw. Constructor, destructor and Draw all make GL calls, so they need
 * the GL context current.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Maps window pixels to clip space and turns y over: in an 800x600 window (0, 0) becomes (-1, 1),
// (400, 300) becomes (0, 0) and (800, 600) becomes (1, -1).
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
// Plain colour comes with u below -1 (see kPlainU), so plain and textured quads share one draw. The
// texture is sampled outside the choice: no mipmaps, so the sample's neighbours never matter.
void main() {
    vec4 texel = texture(uTexture, vUv);
    outColor = (vUv.x < -1.0 ? vec4(1.0) : texel) * vColor;
}
)";

// The u that marks a plain-colour vertex; real texture coordinates are 0..1.
constexpr float kPlainU = -2.0f;

// Leaves the new texture bound to the active unit; Draw binds each run's own texture afterwards.
GLuint MakeTexture(int w, int h, const void* pixels, bool mask = false) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed without padding. At GL's default alignment of 4, a mask 5 pixels wide would
    // be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mask) {
        // One byte a pixel in memory; the sampler reads it as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

UiRenderer::UiRenderer(const FrameClock& frames)
    : program(std::make_unique<GlProgram>(kVertex, kFragment)), clock(frames) {
    screenUniform = program->Uniform("uScreen");
    textureUniform = program->Uniform("uTexture");
    const unsigned char pixel[4] = {255, 255, 255, 255};
    // Besides being drawn, this texture's name is the sign for plain colour: Prepare compares what
    // TextureFor returns with it.
    white = MakeTexture(1, 1, pixel);
}

// The external textures are left alone, as their owner deletes them.
UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &white);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.texture);
}

// An external texture wins over the image source. Every failure returns white before the map is
// touched, so it leaves no entry behind, and the key is looked up again at the next draw.
GLuint UiRenderer::TextureFor(const std::string& key, UiImageSource* images) {
    if (key.empty()) return white;
    if (auto it = external.find(key); it != external.end()) return it->second;
    const UiImage* image = images ? images->Find(key) : nullptr;
    if (!image || image->width <= 0 || image->height <= 0) return white;
    const size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    const bool mask = image->isMask();
    // GL reads as many bytes as the size implies: a 64x32 image needs 2048 as a mask and 8192 as
    // colour. A shorter array would be read past its end.
    if (mask ? image->alpha.size() < pixels : image->rgba.size() < pixels * 4) return white;
    Uploaded& up = textures[key];
    // A fresh entry has texture 0, so an image whose version is 0 is still uploaded the first
    // time.
    if (up.texture && up.version == image->version && up.width == image->width && up.height == image->height)
        return up.texture;
    if (up.texture) glDeleteTextures(1, &up.texture);
    up.texture =
        MakeTexture(image->width, image->height, mask ? image->alpha.data() : image->rgba.data(), mask);
    up.version = image->version;
    up.width = image->width;
    up.height = image->height;
    return up.texture;
}

// The list as uploaded: plain-colour vertices marked, and commands merged where neighbours can share
// one texture (plain colour fits any). Only what the list holds decides, so equal lists give equal
// uploads.
void UiRenderer::Prepare(const UiDrawList& list, UiImageSource* images, Slot& slot) {
    // A copy, because the list is const and the marks for plain colour are written into the
    // vertices.
    staged.assign(list.vertices.begin(), list.vertices.end());
    runs.clear();
    const auto indexTotal = static_cast<std::uint32_t>(list.indices.size());
    const auto vertexTotal = static_cast<std::uint32_t>(staged.size());
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0 || cmd.firstIndex >= indexTotal) continue;
        // The check above keeps this subtraction from wrapping. With 30 indices, a command for 12
        // from index 24 is cut to 6.
        const std::uint32_t count = std::min(cmd.indexCount, indexTotal - cmd.firstIndex);
        const GLuint texture = TextureFor(cmd.texture, images);
        const bool plain = texture == white;
        if (plain)
            for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + count; ++i)
                if (const std::uint32_t v = list.indices[i]; v < vertexTotal) staged[v].u = kPlainU;
        // A run draws a contiguous range of indices: merge only when this command continues it.
        Run* last = runs.empty() ? nullptr : &runs.back();
        // Order is kept, so blending comes out the same. For example, plain 0-5, texture 5 at
        // 6-11, plain 12-17 and texture 7 at 18-23 give two runs: 18 indices with texture 5, then
        // 6 with texture 7.
        if (last && last->firstIndex + last->indexCount == cmd.firstIndex &&
            (plain || last->texture == white || last->texture == texture)) {
            last->indexCount += count;
            // A run that was all plain takes the first real texture it meets; a plain command must
            // not set it back to white.
            if (!plain) last->texture = texture;
        } else {
            runs.push_back({texture, cmd.firstIndex, count});
        }
    }
    // The buffers keep the last upload: a list unchanged since then (most frames of a menu) costs no
    // copy into the driver.
    if (staged.size() != slot.vertices.size() || list.indices != slot.indices ||
        !std::equal(staged.begin(), staged.end(), slot.vertices.begin(),
                    [](const UiVertex& a, const UiVertex& b) {
                        // The marked u takes part, so an image that turns from plain to textured
                        // causes an upload. A mere change of texture does not, as texture names
                        // live in the runs and not in the buffers.
                        return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
                    })) {
        // Flip comes before Write, so the new data goes to the other half while draws already sent
        // still read the old one.
        slot.vertexStream.Flip();
        slot.indexStream.Flip();
        slot.vertexSlice = slot.vertexStream.Write(staged.data(), staged.size() * sizeof(UiVertex));
        slot.indexSlice =
            slot.indexStream.Write(list.indices.data(), list.indices.size() * sizeof(std::uint32_t));
        // The slot keeps what was uploaded for the next comparison, and its old storage is reused
        // for staging.
        slot.vertices.swap(staged);
        slot.indices = list.indices;
        ++uploads;
    }
}

void UiRenderer::Draw(const UiDrawList& list, UiImageSource* images, int windowWidth, int windowHeight,
                      int slotIndex) {
    if (list.empty() || !program->id() || slotIndex < 0) return;
    while (static_cast<int>(slots.size()) <= slotIndex) slots.push_back(std::make_unique<Slot>(clock));
    Slot& slot = *slots[static_cast<size_t>(slotIndex)];
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The window's own alpha stays opaque: only colour is blended.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glViewport(0, 0, windowWidth, windowHeight);
    glUseProgram(program->id());
    glUniform2f(screenUniform, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glUniform1i(textureUniform, 0);
    // Chosen before Prepare, which may bind a new texture to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);

    Prepare(list, images, slot);
    // Must follow Prepare: after a Flip the slices lie in the other half, and that is the one to
    // keep.
    slot.vertexStream.KeepForThisFrame();
    slot.indexStream.KeepForThisFrame();
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexSlice.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.indexSlice.buffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const std::uintptr_t at = slot.vertexSlice.offset;
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // With a buffer bound, the pointer argument is a byte offset into it. The slice's offset is
    // included here, so the indices count from the list's own first vertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(at + offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(at + offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(at + offsetof(UiVertex, color)));

    for (const Run& run : runs) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // Run offsets are in bytes too: a run from index 18 in a slice at 16384 starts at 16384 +
        // 18 * 4 = 16456.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(slot.indexSlice.offset +
                                    static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
    glDisable(GL_BLEND);
    // glClear obeys the depth mask, so leaving it off would stop later depth clears. Depth test
    // and culling stay disabled on return.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
