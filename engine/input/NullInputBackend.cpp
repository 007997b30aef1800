/*
 * Clears the frame edges and feeds in no events.
 */
#include "engine/input/NullInputBackend.h"

namespace engine {

void NullInputBackend::OnInput() {
    current.BeginFrame();
}

}  // namespace engine
