#pragma once
// Raw pointer input waiting for the frame's input phase. Back ends (SDL, tests) push; the widget
// layer drains it. Positions are window pixels with the origin at the top-left.

#include <vector>

namespace engine {

struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    float x = 0;
    float y = 0;
};

struct InputQueue {
    std::vector<PointerInput> pointer;
    void PushPointer(PointerInput::Kind kind, int id, float x, float y) {
        pointer.push_back({kind, id, x, y});
    }
};

}  // namespace engine
