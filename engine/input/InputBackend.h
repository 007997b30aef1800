#pragma once
// Base of the input back ends: an engine system that owns the frame's InputState and fills it in
// its OnInput. Constructing one makes it the source Input reads; destroying it (with the engine)
// returns Input to rest, or to the back end that was live before it.
//
// Add the back end before the widget EventSystem, so pointer input pushed in its OnInput is routed
// in the same frame.

#include "engine/core/EngineSystem.h"
#include "engine/input/InputState.h"

namespace engine {

class InputBackend : public EngineSystem {
public:
    InputBackend();
    ~InputBackend() override;
    InputBackend(const InputBackend&) = delete;
    InputBackend& operator=(const InputBackend&) = delete;

    static InputBackend* Live();  // the source Input reads, or null

    const InputState& state() const { return current; }

protected:
    InputState current;

private:
    InputBackend* previous = nullptr;
};

}  // namespace engine
