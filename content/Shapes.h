#pragma once
// Generated low-poly geometry for the content: every model is built from these few shapes, each with
// flat normals (one normal per face, so the low-poly facets read under the sun).

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"

namespace content {

// A box of `size` centred on the origin, with flat normals.
std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size);
// A cylinder of `radius` and `width` whose axis is the local x axis (a wheel), `sides` around.
std::shared_ptr<engine::Mesh> WheelMesh(float radius, float width, int sides = 12);
// A wedge: a box whose top face is pulled in by `frontInset` at the front (+z) and `backInset` at
// the back (a cabin, a nose); the sloped faces get their own normals.
std::shared_ptr<engine::Mesh> WedgeMesh(const engine::Vector3& size, float frontInset, float backInset);
// A cone along the local z axis: its round base of `radius` at z = 0, its point `length` behind
// (at z = -length); `sides` around. A flame, a jet. Uncapped, the base is left open: a cone only
// ever seen from its point's side costs half the triangles.
std::shared_ptr<engine::Mesh> ConeMesh(float radius, float length, int sides = 8, bool capped = true);
// A flat rectangle of `width` (x) by `length` (z) in the local xz plane, facing up: a shadow, a
// floor. Two triangles where a thin box would take twelve.
std::shared_ptr<engine::Mesh> PlaneMesh(float width, float length);
// A flat round face of `radius` in the local xy plane, facing -z (toward a viewer looking along +z):
// a dial, a lamp's glow. One triangle a side.
std::shared_ptr<engine::Mesh> DiscMesh(float radius, int sides = 10);
// A flat ring facing along the local z axis (a steering wheel, a dial bezel): `radius` outside,
// `thickness` of rim both across and in depth, `sides` around.
std::shared_ptr<engine::Mesh> RingMesh(float radius, float thickness, int sides = 10);
// Recomputes one flat normal per triangle from its corners (vertices must not be shared between
// faces of different direction).
void FlatNormals(engine::Mesh& mesh);
// A lit material whose "_DiffuseColor" is `color`.
std::shared_ptr<engine::Material> PaintMaterial(const char* name, const engine::Color& color);
// A material that glows with `color` (lamps, beacons, flames): drawn unlit.
std::shared_ptr<engine::Material> GlowMaterial(const char* name, const engine::Color& color);
// An empty child of `parent` at a local position: a mount, a pivot, a holder of parts.
engine::GameObject* AddNode(engine::GameObject& parent, const char* name,
                            const engine::Vector3& localPosition);
// A child of `parent` that draws `mesh` with `material` at a local position.
engine::GameObject* AddPart(engine::GameObject& parent, const char* name,
                            const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material,
                            const engine::Vector3& localPosition);

}  // namespace content
