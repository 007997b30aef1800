#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and run by the engine on the main thread.
//
//     Routine Blink() {
//         co_await WaitSeconds(0.5f);     // game time; stands still while the time scale is 0
//         co_await WaitFrame();           // the next frame's routine phase
//         co_await WaitUntil([&] { return ready; });
//         co_await WaitEndOfFrame();      // after this frame's rendering
//         co_await OtherRoutine();        // runs a nested routine to its end
//     }
//     StartCoroutine(Blink(), "Blink");
//
// A started routine runs at once up to its first wait. Routines resume after every `Update` of the
// frame, in the order they were started. They end with their behaviour: when its object is
// deactivated or destroyed, the routine's frame is destroyed at its current wait.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from inside another runs it as a nested routine.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

// What a running routine waits for.
enum class RoutineWait { None, Seconds, Frame, EndOfFrame, Until };

// Engine-side state of one started routine (the root of a chain of nested routines).
struct RoutineTask {
    std::uint64_t id = 0;
    class Behaviour* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one that waits
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;
    int waitFrame = 0;
    std::function<bool()> until;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

namespace detail {
RoutineTask& TaskOf(Routine::Handle h);
double GameTime();
int FrameCount();
}  // namespace detail

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
