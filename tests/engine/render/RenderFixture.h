#pragma once
// A fresh engine with a real window and renderer on SDL's offscreen driver (no display needed):
// one line builds a scene object, `Draw` runs a frame and returns the picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace rendertest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb Bytes(const engine::Color& c) {
    auto to = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {to(c.r), to(c.g), to(c.b)};
}

// A picture read back from the window, rows top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

// A box mesh centred on the origin with flat normals.
std::shared_ptr<engine::Mesh> Box(const engine::Vector3& size);

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine = std::make_unique<engine::Engine>();
        engine::Window::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        window = engine::Window::Open(options, error);
        ASSERT_TRUE(window) << error;
        render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*window));
        previousSink = engine::Log::SetSink([this](const engine::LogLine& line) { logged.push_back(line); });
    }

    void TearDown() override {
        engine::Log::SetSink(previousSink);
        engine.reset();  // the render system goes with the engine, before the window
        window.reset();
        engine::StaticReset::RunAll();  // the look a case set (sky, fog) is not the next case's
    }

    // A camera at `position` looking along `forward` (game frame).
    engine::Camera* AddCamera(const std::string& name, const engine::Vector3& position, const engine::Vector3& forward) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().localPosition = position;
        go->transform().localRotation = engine::Quaternion::LookRotation(forward);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 500;
        return camera;
    }

    // A box drawn with `shader` in `color` at `position`.
    engine::MeshRenderer* AddBox(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                                 const std::string& shader, const engine::Color& color) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().localPosition = position;
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = Box(size);
        auto material = std::make_shared<engine::Material>(name, shader);
        material->SetColor("_DiffuseColor", color);
        renderer->materials.push_back(material);
        return renderer;
    }

    // One frame of the engine, then the window's picture.
    Picture Draw() {
        engine->Frame(1.0f / 60.0f);
        return {window->width(), window->height(), window->ReadPixels()};
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Window> window;
    engine::RenderSystem* render = nullptr;
    std::vector<engine::LogLine> logged;
    engine::Log::Sink previousSink;
};

}  // namespace rendertest
