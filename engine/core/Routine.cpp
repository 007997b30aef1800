/*
 * Links coroutine frames to the task the scheduler resumes. Awaiting a routine passes the task
 * down to it, each wait records in the task which frame to resume and when, and the end of a
 * nested routine hands control back to its parent. The task must be set on the root before its
 * first resume, since the waits dereference it.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle.promise().parent = parent;
    handle.promise().task = parent.promise().task;
    // Returning the handle starts the nested routine at once, inside the same resume call.
    return handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        p.task->leaf = p.parent;
        return p.parent;
    }
    // Only the root has no parent, so its end finishes the task; the no-op handle returns control
    // to whoever called resume.
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

// The exception stops here, so an awaiting parent carries on as if the nested routine had ended
// normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("core", std::string("timed routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("core", "timed routine ended by an unknown exception");
    }
}

RoutineTask& detail::TaskOf(Routine::Handle h) {
    return *h.promise().task;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask& t = detail::TaskOf(h);
    t.leaf = h;
    t.wait = RoutineWait::Seconds;
    t.wakeTime = detail::GameTime() + seconds;
}

void WaitFrame::await_suspend(Routine::Handle h) const {
    RoutineTask& t = detail::TaskOf(h);
    t.leaf = h;
    t.wait = RoutineWait::Frame;
    t.waitFrame = detail::FrameCount();
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineTask& t = detail::TaskOf(h);
    t.leaf = h;
    t.wait = RoutineWait::EndOfFrame;
    t.waitFrame = detail::FrameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineTask& t = detail::TaskOf(h);
    t.leaf = h;
    t.wait = RoutineWait::Until;
    // Reached only after await_ready found the predicate false; from here the task holds it.
    t.until = std::move(predicate);
}

}  // namespace engine
