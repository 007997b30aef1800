#pragma once
// A list of listeners that widgets call when something happens to them (a click, a new value).
//
// Contract:
// - `Invoke` calls the listeners in the order they were added, each with the same arguments.
// - The list `Invoke` walks is the one it found when it started: a listener added while an Invoke
//   runs is first called by the next Invoke, and `RemoveAllListeners` (or assigning another event)
//   during an Invoke lets that Invoke finish its list. So a listener may freely edit the event it
//   belongs to, and the listener running is never freed under itself.
// - Copying an event copies its listeners; assigning an event replaces every listener it had.
// - An empty std::function is refused with one "ui" warning: calling it would throw.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Listeners.
    void AddListener(Listener listener) {
        if (!listener) {
            Log::Warning("ui", "an empty listener was not added to the event");
            return;
        }
        // Copy on write: an Invoke in progress, or a copy of this event, still holds the old list.
        if (!calls || calls.use_count() > 1)
            calls = calls ? std::make_shared<std::vector<Listener>>(*calls)
                          : std::make_shared<std::vector<Listener>>();
        calls->push_back(std::move(listener));
    }
    void RemoveAllListeners() { calls.reset(); }
    int listenerCount() const { return calls ? static_cast<int>(calls->size()) : 0; }

    // Calling.
    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Listener>> running = calls;
        if (!running) return;
        for (const Listener& listener : *running) listener(args...);
    }

private:
    std::shared_ptr<std::vector<Listener>> calls;  // null: no listener
};

}  // namespace engine
