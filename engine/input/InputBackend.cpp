/*
 * Links back ends through `previous`: reading follows the newest, and destroying that one uncovers
 * the one before.
 */
#include "engine/input/InputBackend.h"

namespace engine {

namespace {
InputBackend* live = nullptr;
}  // namespace

InputBackend::InputBackend() : previous(live) {
    live = this;
}

InputBackend::~InputBackend() {
    if (live == this) live = previous;
}

InputBackend* InputBackend::Live() {
    return live;
}

}  // namespace engine
