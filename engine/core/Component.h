#pragma once
// A piece of data or behaviour attached to a game object. The object owns its components.

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

protected:
    // Engine notifications for components that are not behaviours but still track activation
    // (colliders, widgets). Called when the component starts or stops being live in the world.
    virtual void OnComponentActivated() {}
    virtual void OnComponentDeactivated() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    bool componentLive = false;
};

}  // namespace engine
