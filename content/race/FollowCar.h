#pragma once
// Keeps an object at a fixed distance along the road from the player's car, each physics step:
// the hide trigger rides behind the car so passed traffic goes back to the pool.

#include "engine/core/Behaviour.h"

namespace content {

class FollowCar : public engine::Behaviour {
public:
    float offsetZ = -30;  // metres along the road from the car (negative: behind)

    void FixedUpdate() override;
};

}  // namespace content
