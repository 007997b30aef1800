#pragma once
// A 4x4 float matrix in OpenGL's column-major layout, and the few transforms the renderer needs.
// Points are columns: `a * b` applies b first. Render-internal; the game works in Transform terms.

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vector3 TransformPoint(const Vector3& p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // The length of the longest basis column: how much a bounding sphere's radius grows.
    float MaxScale() const {
        float best = 0;
        for (int c = 0; c < 3; ++c)
            best =
                std::fmax(best, std::sqrt(at(0, c) * at(0, c) + at(1, c) * at(1, c) + at(2, c) * at(2, c)));
        return best;
    }

    // Translation, then rotation, then scale applied to a point (the Transform order).
    static Matrix4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                               {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                               {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
        const float sc[3] = {s.x, s.y, s.z};
        Matrix4 out;
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c) out.at(row, c) = r[row][c] * sc[c];
        out.at(0, 3) = t.x;
        out.at(1, 3) = t.y;
        out.at(2, 3) = t.z;
        return out;
    }
    // The inverse of an unscaled pose: world to the pose's local frame.
    static Matrix4 InverseRigid(const Vector3& t, const Quaternion& q) {
        Matrix4 rot = TRS({}, q.inverse(), Vector3::one());
        Matrix4 move;
        move.at(0, 3) = -t.x;
        move.at(1, 3) = -t.y;
        move.at(2, 3) = -t.z;
        return rot * move;
    }
    static Matrix4 Scale(const Vector3& s) {
        Matrix4 out;
        out.at(0, 0) = s.x;
        out.at(1, 1) = s.y;
        out.at(2, 2) = s.z;
        return out;
    }
    // OpenGL's perspective projection (right-handed eye space looking down -z, depth to -1..1).
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        Matrix4 out;
        out.at(0, 0) = f / aspect;
        out.at(1, 1) = f;
        out.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        out.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        out.at(3, 2) = -1;
        out.at(3, 3) = 0;
        return out;
    }
    // The inverse transpose of the upper 3x3 (how normals move), written into `out` column-major.
    void NormalMatrix(float out[9]) const {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        const float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
        // Cofactors: the inverse transpose is the cofactor matrix over the determinant.
        const float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                                 {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                                 {b * f - c * e, -(a * f - c * d), a * e - b * d}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row][col] * k;
    }
};

}  // namespace engine
