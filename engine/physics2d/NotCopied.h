#pragma once
// A member that a component's copy constructor must not copy (Box2D handles,
// run-time caches): copies start from a default value, so Instantiate gives the
// copy fresh bodies and fixtures while the settings around it are copied.
namespace engine {

template <class T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace engine
