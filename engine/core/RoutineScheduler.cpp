/*
 * Owns each started routine's task and resumes its innermost frame when its wait is over. Start
 * runs a routine to its first wait, and Resume then visits the entries in starting order, once per
 * pass. Routines can start and stop others while they run, so a running frame is only marked as
 * stopped, and entries are removed only once no resume is in progress.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    // Destroying the root is enough: its frame holds the nested Routine objects, whose destructors
    // destroy their own frames.
    for (auto& e : entries)
        if (e.task->root) e.task->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId++;
    task->owner = &owner;
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    // The routine may start others and make the vector reallocate; the task itself stays put, so
    // this pointer still holds after the resume.
    RoutineTask* t = task.get();
    entries.push_back(Entry{std::move(task), std::move(name)});
    // A started routine runs at once up to its first wait.
    t->running = true;
    ++resumeDepth;
    t->leaf.resume();
    --resumeDepth;
    t->running = false;
    // Copied now, as Compact may free the task. The id is returned even if the routine has already
    // ended; ids are not reused, so stopping it later matches nothing.
    RoutineHandle handle{t->id};
    if (t->done || t->stopped) {
        for (auto& e : entries)
            if (e.task.get() == t) Finish(e);
        if (resumeDepth == 0) Compact();
    }
    return handle;
}

void RoutineScheduler::Finish(Entry& e) {
    RoutineTask& t = *e.task;
    // A coroutine must not be destroyed while it executes. One that stops itself runs on to its
    // next wait or its end, and is then finished by Start or Resume.
    if (t.running) {
        t.stopped = true;  // destroyed once its resume returns
        return;
    }
    if (t.root) {
        Routine::Handle root = t.root;
        // Cleared before the destroy, so a destructor in the frame that stops this routine again
        // cannot destroy it twice.
        t.root = {};
        root.destroy();
    }
    t.done = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries)
        if (e.task->id == handle.id && !e.task->done) Finish(e);
    if (resumeDepth == 0) Compact();
}

void RoutineScheduler::Stop(Behaviour& owner, const std::string& name) {
    for (auto& e : entries)
        if (e.task->owner == &owner && e.name == name && !e.task->done) Finish(e);
    if (resumeDepth == 0) Compact();
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    for (auto& e : entries)
        if (e.task->owner == &owner && !e.task->done) Finish(e);
    if (resumeDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(const Behaviour& owner, const std::string& name) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.task->owner == &owner && e.name == name && !e.task->done && !e.task->stopped;
    });
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const Entry& e) { return !e.task->done && !e.task->stopped; }));
}

bool RoutineScheduler::Ready(const RoutineTask& t, bool endOfFrame) const {
    switch (t.wait) {
        case RoutineWait::EndOfFrame:
            return endOfFrame;
        case RoutineWait::Seconds:
            return !endOfFrame && detail::GameTime() >= t.wakeTime;
        case RoutineWait::Frame:
            // Strictly later: a wait begun in frame 10 is over from frame 11, even if the pass of
            // frame 10 is still to come.
            return !endOfFrame && detail::FrameCount() > t.waitFrame;
        case RoutineWait::Until:
            return !endOfFrame && t.until && t.until();
        case RoutineWait::None:
            return !endOfFrame;
    }
    return false;
}

void RoutineScheduler::Resume(bool endOfFrame) {
    ++resumeDepth;
    // Routines started during this pass already ran to their first wait; they wait for the next.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* t = entries[i].task.get();
        if (t->done || t->stopped) continue;
        if (!Ready(*t, endOfFrame)) continue;
        // Cleared before resuming, because the routine may set its next wait during the resume.
        t->wait = RoutineWait::None;
        t->until = nullptr;
        t->running = true;
        t->leaf.resume();
        t->running = false;
        if (t->done || t->stopped) Finish(entries[i]);
    }
    --resumeDepth;
    if (resumeDepth == 0) Compact();
}

// Shifts the entries, so it must run only at resume depth 0; otherwise the index loop in Resume
// would skip or misread some.
void RoutineScheduler::Compact() {
    for (auto& e : entries)
        if (e.task->stopped && !e.task->running) Finish(e);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return e.task->done && !e.task->running; }),
                  entries.end());
}

}  // namespace engine
