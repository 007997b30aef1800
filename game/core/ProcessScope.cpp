#include "game/core/ProcessScope.h"

std::vector<std::shared_ptr<void>>& ProcessScope::Owned() {
    static std::vector<std::shared_ptr<void>> owned;
    return owned;
}

void ProcessScope::Reset() {
    auto& owned = Owned();
    while (!owned.empty()) owned.pop_back();  // last created first; each destructor clears its Instance
}
