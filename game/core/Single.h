#pragma once
// The generic single-instance holders. The managers keep their own `Instance` fields; these serve
// any other class that wants the same pattern.

#include <memory>
#include <mutex>

#include "engine/core/Behaviour.h"
#include "game/core/ProcessScope.h"

// A plain class created on first use. The lock guards the creation only: check, lock, check again.
template <class T>
class Single {
public:
    static T* Instance() {
        if (!m_instance) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_instance) {
                m_instance = std::make_unique<T>();
                ProcessScope::AtReset([] { m_instance.reset(); });
            }
        }
        return m_instance.get();
    }

private:
    static inline std::unique_ptr<T> m_instance;
    static inline std::mutex m_lock;
};

// A behaviour base: the behaviour stores itself when the engine creates it; a later one overwrites
// an earlier one. Cleared when the stored one is destroyed, so it never points at a dead object.
template <class T>
class SingleMono : public engine::Behaviour {
public:
    static T* Instance() { return instance; }
    static void SetInstance(T* value) { instance = value; }

    void Awake() override { instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

private:
    static inline T* instance = nullptr;
};
