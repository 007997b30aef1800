/*
 * Walks the engine's objects once and moves the parentless ones, whose local position is their
 * world position.
 */
#include "engine/core/ShiftOrigin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

int ShiftOrigin(const Vector3& offset) {
    Engine& e = Engine::Get();
    const int scene = SceneManager::GetActiveScene().handle;
    int moved = 0;
    for (const auto& go : e.objects()) {
        Transform& t = go->transform();
        // A child already follows its root; adding the offset here too would move it twice.
        if (t.parent() || go->sceneHandle() != scene) continue;
        t.localPosition += offset;
        ++moved;
    }
    return moved;
}

}  // namespace engine
