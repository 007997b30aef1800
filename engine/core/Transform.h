#pragma once
// Position, rotation and scale of a game object, relative to its parent.
//
// World values are derived from the parent chain on demand; setting a world value rewrites the
// local one. A transform is owned by its game object; `children` are borrowed, in sibling order.

#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : go(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *go; }

    // Local values, relative to the parent.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { localRotation = Quaternion::Euler(deg); }

    // World values.
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Conversions between this transform's local space and the world.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return rotation().inverse() * world; }

    // Movement helpers. `Translate` moves in this object's own axes.
    void Translate(const Vector3& localDelta) { SetPosition(position() + rotation() * localDelta); }
    void TranslateWorld(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& eulerDeg) { localRotation = localRotation * Quaternion::Euler(eulerDeg); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& GetChildren() const { return children; }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    // Finds a descendant by a slash-separated path of child names ("Body/Light"), or null.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);

    GameObject* go;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
