#pragma once
// A template (prefab): a named recipe that builds an object tree. `Instantiate` builds a fresh
// copy; `prototype()` is one inactive copy kept outside every scene, for reading a model's data
// (its paint, its parts) without putting it in the world.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Template : public Asset {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string templateName, Builder builder)
        : Asset(std::move(templateName)), build(std::move(builder)) {}
    ~Template() override;

    // The inactive copy, built on first use; never awoken, never in a scene, survives loads.
    GameObject& prototype() const;
    template <class T>
    T* prototypeComponent() const {
        return prototype().GetComponent<T>();
    }

    const Builder& builder() const { return build; }

private:
    Builder build;
    mutable Weak<GameObject> proto;
};

// Builds a copy of `t` named after it with "(Clone)" under `parent`, placed at a world pose,
// awoken once the whole tree is built. Without a pose the copy keeps the template's local values.
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

// A typed handle on a template whose root carries a component T: reads T from the prototype.
template <class T>
struct Prefab {
    std::shared_ptr<Template> asset;
    T* operator->() const { return asset->prototypeComponent<T>(); }
    T* get() const { return asset ? asset->prototypeComponent<T>() : nullptr; }
    explicit operator bool() const { return asset != nullptr; }
};

}  // namespace engine
