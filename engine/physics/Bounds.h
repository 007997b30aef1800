#pragma once
// An axis-aligned box in world space: what a collider covers, as `Collider::bounds()` reports it.
// The tests are closed: a point on the surface is contained, boxes that share a face intersect.

#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;   // metres, world
    Vector3 extents;  // metres: half the size along each world axis, >= 0

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
};

}  // namespace engine
