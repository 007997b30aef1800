#pragma once
// A fresh engine with a real window and renderer on SDL's offscreen driver (no display needed):
// one line builds a scene object, `Draw` runs a frame and returns the picture. The log is captured
// for the whole case, window and renderer start-up and teardown included.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/StaticReset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Picture.h"

namespace rendertest {

using testsupport::Bytes;
using testsupport::Near;
using testsupport::Picture;
using testsupport::Rgb;

// A box mesh centred on the origin with flat normals.
std::shared_ptr<engine::Mesh> Box(const engine::Vector3& size);

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        std::string error;
        window = testsupport::OpenOffscreenWindow(kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        render = engine->AddSystem(std::make_unique<engine::RenderSystem>(*window));
    }

    void TearDown() override {
        engine.reset();  // the render system goes with the engine, before the window
        window.reset();
        engine::StaticReset::RunAll();  // the look a case set (sky, fog) is not the next case's
    }

    // A camera at `position` looking along `forward` (game frame).
    engine::Camera* AddCamera(const std::string& name, const engine::Vector3& position,
                              const engine::Vector3& forward) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().localPosition = position;
        go->transform().localRotation = engine::Quaternion::LookRotation(forward);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 500;
        return camera;
    }

    // A box drawn with `shader` in `color` at `position`.
    engine::MeshRenderer* AddBox(const std::string& name, const engine::Vector3& position,
                                 const engine::Vector3& size, const std::string& shader,
                                 const engine::Color& color) {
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

    testsupport::LogCapture logCapture;  // declared first: outlives the engine and window, which log
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Window> window;
    engine::RenderSystem* render = nullptr;
};

}  // namespace rendertest
