#pragma once
// Base of scene objects and components, and the weak handle Ref<T>.
// A Ref tests false as soon as its target is destroyed (memory is freed later,
// at the end of the frame), so a destroyed object is never dereferenced.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

struct Life {
    bool alive = true;
};

// While Instantiate copies a subtree, every Ref copied is recorded so it can be
// pointed at the copy of its target when the target lies inside the subtree.
class CloneContext {
public:
    using Fixup = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);
    static CloneContext* Active() { return active_; }
    void Record(void* ref, Fixup fix) { refs_.push_back({ref, fix}); }
    void Begin() { active_ = this; }
    void End() { active_ = nullptr; }
    void Apply(const std::unordered_map<const Object*, Object*>& map) {
        for (auto& r : refs_) r.fix(r.ref, map);
        refs_.clear();
    }

private:
    struct Entry {
        void* ref;
        Fixup fix;
    };
    std::vector<Entry> refs_;
    static inline thread_local CloneContext* active_ = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()), id_(++nextId_) {}
    explicit Object(std::string n) : name(std::move(n)), life_(std::make_shared<Life>()), id_(++nextId_) {}
    // A copy is a new object: fresh identity, same name.
    Object(const Object& o) : name(o.name), life_(std::make_shared<Life>()), id_(++nextId_) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::string name;

    bool IsAlive() const { return life_->alive; }
    int GetInstanceID() const { return id_; }
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
    int id_;
    static inline int nextId_ = 0;
    friend class Scene;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), life_(o.Token()) {
        Record();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { Record(); }
    Ref(Ref&& o) noexcept = default;
    Ref& operator=(const Ref& o) = default;
    Ref& operator=(Ref&& o) noexcept = default;
    Ref& operator=(T* p) {
        ptr_ = p;
        life_ = p ? p->LifeToken() : nullptr;
        return *this;
    }

    // The target, or null once it is destroyed.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Raw pointer and token regardless of liveness (engine use).
    T* Raw() const { return ptr_; }
    const std::shared_ptr<Life>& Token() const { return life_; }

private:
    void Record() {
        if (auto* ctx = CloneContext::Active(); ctx && ptr_) ctx->Record(this, &Fix);
    }
    static void Fix(void* self, const std::unordered_map<const Object*, Object*>& map) {
        auto* r = static_cast<Ref*>(self);
        auto it = map.find(static_cast<const Object*>(r->ptr_));
        if (it == map.end()) return;
        T* p = dynamic_cast<T*>(it->second);
        if (p) *r = Ref(p);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

template <class T>
bool Alive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
