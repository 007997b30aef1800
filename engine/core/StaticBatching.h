#pragma once
// Scenery that never moves within a root (a road segment: its lines, posts, walls, trees, towers)
// merged once, at build time, into a few meshes in the root's own space. The renderer then draws
// each merged mesh from its own buffers with one call, frame after frame, instead of moving dozens
// of small meshes into a batch every frame; the root itself may still move as a whole.
//
// Merged parts keep their objects, colliders and behaviours; only their renderers are switched
// off. What could change later stays as it is: inactive objects, disabled, see-through, textured,
// mirrored or multi-material renderers; and so does a part wider than a chunk across the x axis.

namespace engine {

class GameObject;

namespace StaticBatching {

// Merges the renderers of `root` and everything under it into one mesh per layer, shading and kind of
// surface (closed solids apart from open ones, so the solids keep their back-face culling). Lit
// surfaces are cut further, by side of the root's x axis and by `chunkLength` metres along its z
// axis: the renderer gives each draw the lamps that reach its bounds, so lit pieces stay small
// enough for the lamps to be chosen nearly as finely as part by part. Each merged mesh hangs under
// `root` as a "Combined" object on its parts' layer. Returns how many renderers were merged.
int Combine(GameObject& root, float chunkLength);

}  // namespace StaticBatching

}  // namespace engine
