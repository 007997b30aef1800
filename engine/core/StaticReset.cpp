#include "engine/core/StaticReset.h"

#include <vector>

namespace engine {

namespace {
// A function-local list, so registrations from any translation unit's static initialisers find it
// constructed.
std::vector<std::function<void()>>& Registered() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

StaticReset::StaticReset(std::function<void()> reset) {
    Registered().push_back(std::move(reset));
}

void StaticReset::RunAll() {
    auto& resets = Registered();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

int StaticReset::Count() {
    return static_cast<int>(Registered().size());
}

}  // namespace engine
