/*
 * Keeps a shared list of live graphics, added on activation and removed on deactivation or
 * destruction.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Graphic*>& Registry() {
    static std::vector<Graphic*> graphics;
    return graphics;
}

}  // namespace

Graphic::~Graphic() {
    // Without this, destroying a still live graphic would leave a dangling pointer behind.
    if (live) std::erase(Registry(), this);
}

const std::vector<Graphic*>& Graphic::liveGraphics() {
    return Registry();
}

void Graphic::OnComponentActivated() {
    if (live) return;
    live = true;
    Registry().push_back(this);
}

void Graphic::OnComponentDeactivated() {
    if (!live) return;
    live = false;
    std::erase(Registry(), this);
}

}  // namespace engine
