#pragma once
// Header-only test support: a real window on SDL's offscreen driver (the same GL context as on a
// display, no display needed), for tests that draw and read pictures back.

#include <memory>
#include <string>

#include <cstdlib>

#include "engine/render/Window.h"

namespace testsupport {

// A width x height window without vsync, or null with `error` set.
inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Window::Options options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return engine::Window::Open(options, error);
}

}  // namespace testsupport
