#pragma once
// The race scene's road loop: a fixed set of segments, the oldest moved a whole loop ahead each
// time the player passes a road trigger, so the road never ends and no segment is ever created.
// Also holds the lane table the traffic reads.
//
// Contract:
// - `currentRoad` cycles 0, 1, ..., last, 0, ... for the whole race.
// - With more than 4 segments, each pass shows every segment and then hides the two moved most
//   recently (the farthest ahead); with 4 or fewer, no segment is ever shown or hidden.
// - Moving a segment re-arms the road triggers on it (TriggerNextRoad), so each trigger moves the
//   loop once per lap.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

class RoadSetting : public engine::Behaviour {
public:
    static inline RoadSetting* Instance = nullptr;

    std::vector<engine::GameObject*> roads;  // segments in driving order; set in the scene
    std::vector<float> roadWay;  // world x of each lane, indexed by Way (4 used); set in the scene
    int currentRoad = 0;         // index of the segment moved next
    float distance = 0;          // units a segment moves along z when it leapfrogs; set in the scene
    bool b = false;              // false: the loop runs toward +z, true: toward -z; set in the scene
    engine::Vector3 v;           // working position of the moved segment; x and y stay 0

    // Moves the next segment a loop ahead. Called by TriggerNextRoad.
    void SetNextRoad();

    void Awake() override;
    void OnDestroy() override;
};
