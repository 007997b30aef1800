#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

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
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

GLuint MakeTexture(int w, int h, const void* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

UiRenderer::UiRenderer() : program(std::make_unique<GlProgram>(kVertex, kFragment)) {
    screenUniform = program->Uniform("uScreen");
    textureUniform = program->Uniform("uTexture");
    vertexBuffer = GenCountedBuffer();
    indexBuffer = GenCountedBuffer();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, pixel);
}

UiRenderer::~UiRenderer() {
    DeleteCountedBuffer(vertexBuffer);
    DeleteCountedBuffer(indexBuffer);
    glDeleteTextures(1, &white);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.texture);
}

GLuint UiRenderer::TextureFor(const std::string& key, UiImageSource* images) {
    if (key.empty()) return white;
    if (auto it = external.find(key); it != external.end()) return it->second;
    const UiImage* image = images ? images->Find(key) : nullptr;
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return white;
    Uploaded& up = textures[key];
    if (up.texture && up.version == image->version && up.width == image->width && up.height == image->height)
        return up.texture;
    if (up.texture) glDeleteTextures(1, &up.texture);
    up.texture = MakeTexture(image->width, image->height, image->rgba.data());
    up.version = image->version;
    up.width = image->width;
    up.height = image->height;
    return up.texture;
}

void UiRenderer::Draw(const UiDrawList& list, UiImageSource* images, int windowWidth, int windowHeight) {
    if (list.empty() || !program->id()) return;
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
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));

    const std::uint32_t indexTotal = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0 || cmd.firstIndex >= indexTotal) continue;
        const std::uint32_t count = std::min(cmd.indexCount, indexTotal - cmd.firstIndex);
        glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture, images));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
    }
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
