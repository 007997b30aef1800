#pragma once
// Process-wide values (a class's `Instance`, a cache, a "said it once" flag) that a new process scope
// must find at their start values. Each one registers its own reset beside its definition:
//
//   GameMgr* GameMgr::Instance = nullptr;
//   static engine::StaticReset resetGameMgr([] { GameMgr::Instance = nullptr; });
//
// The process object (app/GameProcess) runs every reset when it ends, after the objects, the
// managers and the saved data are gone, so the next process in the same program (the next test)
// starts clean. Resets run in the reverse of registration order and must not touch other statics'
// owners: they only put values back.

#include <functional>

namespace engine {

class StaticReset {
public:
    // Registers `reset` for the life of the program. Safe during static initialisation.
    explicit StaticReset(std::function<void()> reset);
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    // Runs every registered reset, the last registered first.
    static void RunAll();
    // How many are registered (for tests of the registry itself).
    static int Count();
};

}  // namespace engine
