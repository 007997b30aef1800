#pragma once
// Moving the whole world of the active scene at once (a floating origin), so that a game that
// travels far keeps its coordinates small: a float holds a position to a sixteenth of a metre at
// 1,000 km but to a quarter of a millimetre at 2 km.
//
// Contract:
// - ShiftOrigin(offset) adds `offset` to the position of every root object of the active scene,
//   active or not; children move with their roots. Objects of other scenes (those that survived a
//   load) and template prototypes stay where they are. Returns how many roots it moved.
// - Placements within the scene are kept exactly wherever the addition is exact: choose an offset
//   that float holds exactly with few significant bits (a whole number of metres times a power of
//   two), and every coordinate c with |c + offset| <= |c| moves without rounding. Coordinates that
//   grow (far behind a forward shift) may round by a unit in their last place.
// - The physics world needs no word: it reads every collider's pose afresh at its next pass and
//   before each ray cast, and keeps its touching pairs by collider, so a shift between two passes
//   starts or ends no touch. Shift between passes (in a FixedUpdate or a frame callback), never from
//   inside a physics callback, where the pass's contact points are already in world coordinates.
// - World positions held outside transforms (a behaviour's cached target point) are the caller's to
//   move; velocities, rotations and local values need nothing.

#include "engine/core/Vector3.h"

namespace engine {

int ShiftOrigin(const Vector3& offset);

}  // namespace engine
