#pragma once
// The one way the game reads the wall clock (the daily sign-in, purchase receipts). Tests inject
// a fixed or stepping clock.

#include <chrono>
#include <functional>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Replaces the clock; an empty function restores the system clock.
    static void Set(std::function<TimePoint()> clock);
};

}  // namespace engine
