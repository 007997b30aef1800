#pragma once
// Owns the process-wide managers that start-up creates. The process object (app/GameProcess) ends
// them when it ends, last created first, before the saved data closes; each manager's destructor
// clears its `Instance`. Other statics register their own resets (engine/core/StaticReset.h).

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

    // Destroys the managers, last created first.
    static void Reset();

private:
    static std::vector<std::shared_ptr<void>>& Owned();
};
