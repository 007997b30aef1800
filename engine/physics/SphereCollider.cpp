/*
 * Derives a world radius from the local one and the scale, builds the Bullet sphere with it and
 * intersects rays analytically. Rays use the radius stored by the last shape refresh, while the
 * bounds compute theirs from the current transform.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace engine {

using physics_detail::Abs;

namespace {

// Radius 0.5 under scale (1, -4, 2) gives 2.
float RawRadius(float radius, const Vector3& lossyScale) {
    const Vector3 s = Abs(lossyScale);
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

float SafeRadius(float raw, float minExtent, bool& bad) {
    bad = !(std::isfinite(raw) && raw >= minExtent);
    return bad ? minExtent : raw;
}

}  // namespace

float SphereCollider::worldRadius() const {
    bool bad = false;
    return SafeRadius(RawRadius(radius, transform().lossyScale()), kMinExtent, bad);
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return {transform().TransformPoint(center), {r, r, r}};
}

bool SphereCollider::RefreshShape(std::unique_ptr<btCollisionShape>& current, const Vector3& lossyScale) {
    bool bad = false;
    const float r = SafeRadius(RawRadius(radius, lossyScale), kMinExtent, bad);
    if (bad)
        Report(kBadSize, "sphere collider radius is zero or not finite; using 1 mm");
    else
        Clear(kBadSize);
    // An unchanged radius keeps the existing shape; true means it was replaced.
    if (current && r == builtRadius) return false;
    builtRadius = r;
    current = std::make_unique<btSphereShape>(r);
    return true;
}

// Solves t² + 2bt + c = 0 about the sphere's centre, which needs a unit `direction`. From (0, 0,
// -5) along (0, 0, 1) with radius 1: c = 24, b = -5, disc = 1, so t = 4.
bool SphereCollider::RayInShapeFrame(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     float& distance, Vector3& normal) const {
    const float c = origin.sqrMagnitude() - builtRadius * builtRadius;
    if (c <= 0) return false;
    const float b = Vector3::Dot(origin, direction);
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = (origin + direction * t).normalized();
    return true;
}

}  // namespace engine
