#pragma once
// Owns the process-wide managers that start-up creates. The process object (app/GameProcess) ends
// them when it ends, last created first, before the saved data closes; each manager's destructor
// clears its `Instance`. Other statics register their own resets (engine/core/StaticReset.h).

#include <functional>
#include <memory>
#include <vector>

class ProcessScope {
public:
    // Takes ownership of a manager whose constructor has set its `Instance`.
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Owned().push_back(std::move(owned));
        return raw;
    }

    // Runs `reset` on the next Reset (generic holders register here when they first create).
    static void AtReset(std::function<void()> reset) { Resetters().push_back(std::move(reset)); }

    // Destroys the managers, last created first, then runs the AtReset list.
    static void Reset();

private:
    static std::vector<std::shared_ptr<void>>& Owned();
    static std::vector<std::function<void()>>& Resetters();
};
