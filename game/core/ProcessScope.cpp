#include "game/core/ProcessScope.h"


std::vector<std::shared_ptr<void>>& ProcessScope::Owned() {
    static std::vector<std::shared_ptr<void>> owned;
    return owned;
}

std::vector<std::function<void()>>& ProcessScope::Resetters() {
    static std::vector<std::function<void()>> resetters;
    return resetters;
}

void ProcessScope::Reset() {
    auto& owned = Owned();
    while (!owned.empty()) owned.pop_back();  // last created first; each destructor clears its Instance
    auto resetters = std::move(Resetters());
    Resetters().clear();
    for (auto& reset : resetters) reset();
}
