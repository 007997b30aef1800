#pragma once
// Owns the process-wide managers and resets every piece of static game state, so a test can start
// from a fresh process. The game itself creates the scope once and never resets it.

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

    // Destroys the managers (last created first) and restores every static to its start value.
    static void Reset();

private:
    static std::vector<std::shared_ptr<void>>& Owned();
    static std::vector<std::function<void()>>& Resetters();
};
