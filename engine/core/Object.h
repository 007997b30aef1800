#pragma once
// Base of everything the engine owns and may destroy under a holder: game objects and components.
//
// Holders that can outlive their target use `Weak<T>`, which reads as null once the target is freed
// (at the end of the frame in which it was destroyed). Raw pointers are for borrowers that cannot.
// `Weak<Transform>` follows the transform's object: a transform lives exactly as long as it.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Transform;

namespace detail {
// The liveness token of a transform's object.
std::weak_ptr<char> LifeOf(const Transform& transform);
}  // namespace detail

class Object {
public:
    Object() : alive(std::make_shared<char>(0)), objectId(nextId++) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // A distinct number per object for the life of the process; stable ordering for pair lists.
    std::uint64_t instanceId() const { return objectId; }
    // True from Destroy until the object is freed at the end of the frame.
    bool destroying() const { return markedForDestroy; }

protected:
    template <class T>
    friend class Weak;
    friend class Engine;
    friend class GameObject;
    friend std::weak_ptr<char> detail::LifeOf(const Transform& transform);

    std::shared_ptr<char> alive;
    std::uint64_t objectId;
    bool markedForDestroy = false;

private:
    static inline std::uint64_t nextId = 1;
};

// A reference that reads as null once its target is freed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : ptr(target) {  // NOLINT: converting from a raw pointer is the point
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>)
            token = static_cast<const Object*>(target)->alive;
        else
            token = detail::LifeOf(*target);
    }
    T* get() const { return token.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& o) const { return get() == o.get(); }
    void reset() { *this = Weak(); }

private:
    T* ptr = nullptr;
    std::weak_ptr<char> token;
};

}  // namespace engine
