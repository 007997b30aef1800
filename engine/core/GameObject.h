#pragma once
// A thing in the world: a name, a tag, a layer, an active flag, a transform and components.
//
// Objects are created by scenes, templates and game code through `GameObject::Create` and are owned
// by the engine. `Destroy` takes effect at the end of the frame; until then the object is still
// readable. The active flag in the hierarchy is cached and updated when a parent changes.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

class GameObject : public Object {
public:
    // Creates an active object in the scene being built or the active scene, under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31; ray masks select by it

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return parts; }

    // Which scene the object belongs to; objects marked to survive loads keep living across them.
    int sceneHandle() const { return scene; }
    bool survivesLoads() const;

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Template;
    friend void DontDestroyOnLoad(GameObject* object);
    GameObject(std::string objectName, int sceneId);
    void AttachComponent(Component* c);
    void HierarchyChanged();
    void RefreshActive(bool parentActive);

    Transform xform{*this};
    std::vector<std::unique_ptr<Component>> parts;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool persistent = false;
    int scene = 0;
};

// Ends an object (and its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps the root of `object` alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->owner = this;
    parts.push_back(std::move(c));
    AttachComponent(raw);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // The exact type first: a plain type comparison, where the cast compares type names.
    for (auto& c : parts)
        if (!c->destroying() && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    for (auto& c : parts)
        if (!c->destroying())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : parts)
        if (!c->destroying())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : xform.GetChildren())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !hierarchyActive) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : xform.GetChildren())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &xform; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
