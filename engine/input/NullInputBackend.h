#pragma once
// The input back end of headless runs: no device exists, so the state stays at rest every frame.

#include "engine/input/InputBackend.h"

namespace engine {

class NullInputBackend : public InputBackend {
public:
    void OnInput() override;
};

}  // namespace engine
