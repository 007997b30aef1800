/*
 * Creates a child node through AddNode, then sets its layer and fits its collider before handing
 * the node back.
 */
#include "content/race/Volume.h"

#include "content/Shapes.h"
#include "content/race/Layers.h"
#include "engine/physics/BoxCollider.h"

namespace content {

engine::GameObject* AddVolume(engine::GameObject& parent, const char* name, const engine::Vector3& at,
                              const engine::Vector3& size) {
    engine::GameObject* volume = AddNode(parent, name, at);
    volume->layer = kLayerTriggers;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    // Only the size is set; centring the box on the node relies on the collider's default offset.
    box->size = size;
    box->isTrigger = true;
    return volume;
}

}  // namespace content
