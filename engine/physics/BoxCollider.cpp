/*
 * Turns a box's size, scale and pose into the three things physics needs: a world-space bounding
 * box, a Bullet shape and a ray test. All sizes pass through one clean-up step, so the shape and
 * the bounds agree on degenerate boxes. RefreshShape records the half extents it built with, and
 * the ray test reads those, so it needs a refresh first.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace engine {

using physics_detail::Abs;
using physics_detail::ToBt;

namespace {

// Half extents with each zero or non-finite component replaced by `minExtent`; `bad` says so.
Vector3 SafeHalfExtents(const Vector3& raw, float minExtent, bool& bad) {
    bad = false;
    auto fix = [&](float v) {
        // NaN fails the test too. Raw halves (1, 0, -1.5) become (1, 0.001, 1.5) with `bad` set; a
        // mirrored scale alone is not bad.
        if (std::isfinite(v) && v >= minExtent) return v;
        bad = true;
        return minExtent;
    };
    const Vector3 a = Abs(raw);
    return {fix(a.x), fix(a.y), fix(a.z)};
}

}  // namespace

Vector3 BoxCollider::worldHalfExtents() const {
    bool bad = false;
    return SafeHalfExtents(Vector3::Scale(size, transform().lossyScale()) * 0.5f, kMinExtent, bad);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Quaternion q = t.rotation().normalized();
    const Vector3 h = worldHalfExtents();
    // Each world extent sums what the three turned half edges reach along that axis. Halves (1,
    // 0.5, 2) turned 90 degrees about y give (2, 0.5, 1).
    const Vector3 extents =
        Abs(q * Vector3::right()) * h.x + Abs(q * Vector3::up()) * h.y + Abs(q * Vector3::forward()) * h.z;
    return {t.TransformPoint(center), extents};
}

bool BoxCollider::RefreshShape(std::unique_ptr<btCollisionShape>& current, const Vector3& lossyScale) {
    // Comparing bits lets an unchanged NaN size match itself, which == never would.
    if (current && refreshed && std::memcmp(&size, &refreshedSize, sizeof size) == 0 &&
        std::memcmp(&lossyScale, &refreshedScale, sizeof lossyScale) == 0)
        return false;
    refreshed = true;
    refreshedSize = size;
    refreshedScale = lossyScale;
    bool bad = false;
    const Vector3 half = SafeHalfExtents(Vector3::Scale(size, lossyScale) * 0.5f, kMinExtent, bad);
    if (bad)
        Report(kBadSize, "box collider size is zero or not finite; degenerate edges get a 1 mm half size");
    else
        Clear(kBadSize);
    // Different inputs can give equal halves, such as a scale flipped from 1 to -1; the shape is
    // then kept.
    if (current && half == builtHalfExtents) return false;
    builtHalfExtents = half;
    // This frees the old shape, so the caller must hand the new one to the Bullet object when true
    // is returned.
    current = std::make_unique<btBoxShape>(ToBt(half));
    return true;
}

bool BoxCollider::RayInShapeFrame(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  float& distance, Vector3& normal) const {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float h[3] = {builtHalfExtents.x, builtHalfExtents.y, builtHalfExtents.z};
    if (std::fabs(o[0]) <= h[0] && std::fabs(o[1]) <= h[1] && std::fabs(o[2]) <= h[2]) return false;

    // Slabs: the ray is inside the box between the latest entry and the earliest exit.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing would blow up.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        const float t1 = (-h[i] - o[i]) / d[i];
        const float t2 = (h[i] - o[i]) / d[i];
        const float lo = std::min(t1, t2), hi = std::max(t1, t2);
        // The latest entry names the face hit. From (-5, 0, 0) along +x at a box of halves 1, x
        // gives 4 and 6: distance 4, normal (-1, 0, 0).
        if (lo > enter) {
            enter = lo;
            axis = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, hi);
        if (enter > exit) return false;
    }
    // No axis means a zero direction, and a negative entry means the box lies behind the origin.
    if (axis < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    normal = {axis == 0 ? side : 0.0f, axis == 1 ? side : 0.0f, axis == 2 ? side : 0.0f};
    return true;
}

}  // namespace engine
