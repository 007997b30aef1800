#pragma once
// The keys the game reads. Keys are physical positions (scancodes): W, A, S, D stay where they are
// on any keyboard layout. Alt is either Alt key.

namespace engine {

enum class Key {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    H,
    C,
    Escape,
    F3,
    F11,
    Return,
    Alt,
    Count  // number of keys, not a key
};

}  // namespace engine
