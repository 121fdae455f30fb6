#pragma once
// Where pointer events look for colliders: the 2D and 3D physics systems each
// register a ray test; the nearest hit over all of them wins.
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

struct PointerHit {
    GameObject* object = nullptr;  // the collider's object
    Component* collider = nullptr;
    float distance = 0;
};

class PointerTargets : public EngineSystem {
public:
    using RayTest = std::function<bool(const Ray&, PointerHit&)>;
    explicit PointerTargets(Engine&) {}
    int Add(RayTest test) {
        tests_.push_back({++next_, std::move(test)});
        return next_;
    }
    void Remove(int id) { std::erase_if(tests_, [id](const Entry& e) { return e.id == id; }); }
    bool Raycast(const Ray& ray, PointerHit& best) const {
        bool any = false;
        for (auto& e : tests_) {
            PointerHit h;
            if (e.test(ray, h) && (!any || h.distance < best.distance)) {
                best = h;
                any = true;
            }
        }
        return any;
    }

private:
    struct Entry {
        int id;
        RayTest test;
    };
    std::vector<Entry> tests_;
    int next_ = 0;
};

}  // namespace engine
