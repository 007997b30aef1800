/*
 * Derives world poses by walking the parent chain and keeps parent and child links in step. World
 * setters convert the wanted value into the parent's space and store it locally, so nothing goes
 * stale when an ancestor moves. Reparenting and reordering edit the parent's child list, whose
 * order sibling indices and path lookups depend on.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

std::weak_ptr<char> detail::LifeOf(const Transform& transform) {
    return transform.gameObject().alive;
}

// A near-zero axis inverts to 0 instead of infinity, so a flattened object cannot put inf or NaN
// into stored values: (2, 0, 4) gives (0.5, 0, 0.25).
static Vector3 SafeInverseScale(const Vector3& s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-9f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

// Scale, then rotation, then translation, repeated by each ancestor. With position (1, 0, 0), no
// rotation and scale 2, local (3, 0, 0) becomes (7, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 inParent = localPosition + localRotation * Vector3::Scale(localScale, local);
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, outermost ancestor first. An axis with zero scale
// comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    return Vector3::Scale(SafeInverseScale(localScale), localRotation.inverse() * (inParent - localPosition));
}

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

// Normalising stops rounding in the chained products from building up in the stored rotation; a
// root stores the value as given.
void Transform::SetRotation(const Quaternion& world) {
    localRotation = parentTransform ? (parentTransform->rotation().inverse() * world).normalized() : world;
}

// Multiplies axis by axis without regard to rotation, so it is approximate for a rotated child of
// an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parentTransform ? Vector3::Scale(parentTransform->lossyScale(), localScale) : localScale;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Edits the list only; the child's own parent pointer stays, so callers must relink it.
void Transform::DetachChild(Transform* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, because world values come from the current parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parentTransform) parentTransform->DetachChild(this);
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        localScale = Vector3::Scale(worldScale, SafeInverseScale(parentScale));
    }
    // Runs once links and pose are final; the early returns above skip it.
    go->HierarchyChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& sib = parentTransform->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    parentTransform->DetachChild(this);
    parentTransform->children.push_back(this);
}

// The first sibling with a matching name wins at each level, with no backtracking: if only the
// second "Body" has a "Light", "Body/Light" gives null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children) {
            if (c->go->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
