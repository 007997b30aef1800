#pragma once
// Runs the started timed routines. Owned by the engine; behaviours reach it through their
// StartCoroutine/StopCoroutine operations.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine, std::string name);
    void Stop(RoutineHandle handle);
    void Stop(Behaviour& owner, const std::string& name);
    void StopAll(Behaviour& owner);
    bool IsRunning(const Behaviour& owner, const std::string& name) const;
    int runningCount() const;

    // Resumes every routine whose wait is over: `endOfFrame` selects the WaitEndOfFrame routines.
    void Resume(bool endOfFrame);

private:
    struct Entry {
        std::unique_ptr<RoutineTask> task;
        std::string name;
    };
    bool Ready(const RoutineTask& t, bool endOfFrame) const;
    void Finish(Entry& e);
    void Compact();

    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int resumeDepth = 0;
};

}  // namespace engine
