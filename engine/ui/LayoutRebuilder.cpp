#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
int Depth(const GameObject* g) {
    int d = 0;
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) ++d;
    return d;
}

// Lists reused from frame to frame; a rebuild started inside another gets its own.
struct Scratch {
    struct Entry {
        int depth;
        size_t index;
        GameObject* object;
    };
    std::vector<Entry> order;
    std::vector<uint32_t> inputs;
    std::vector<GameObject*> objects;
};
struct ScratchUse {
    static inline std::vector<std::unique_ptr<Scratch>> pool;
    static inline size_t depth = 0;
    Scratch& s;
    ScratchUse() : s(Take()) {}
    ~ScratchUse() { --depth; }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;
    static Scratch& Take() {
        if (pool.size() <= depth) pool.push_back(std::make_unique<Scratch>());
        return *pool[depth++];
    }
};

// The active objects under g (itself first, depth first) with a live T.
template <class T>
void CollectWith(GameObject* g, std::vector<GameObject*>& out) {
    if (!g->activeInHierarchy()) return;
    if (g->GetComponent<T>()) out.push_back(g);
    for (Transform* ch : g->transform()->children()) CollectWith<T>(ch->gameObject(), out);
}
}  // namespace

void LayoutRebuilder::Rebuild(const std::vector<GameObject*>& objects, bool onlyChanged) {
    ScratchUse use;
    auto& order = use.s.order;
    // Registration order among objects at the same depth, so rebuilds are repeatable;
    // an object listed twice keeps its first place.
    order.clear();
    for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* g = objects[i]; g && g->IsAlive() && g->activeInHierarchy())
            order.push_back({Depth(g), i, g});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.object != b.object ? std::less<GameObject*>()(a.object, b.object) : a.index < b.index;
    });
    order.erase(std::unique(order.begin(), order.end(),
                            [](const auto& a, const auto& b) { return a.object == b.object; }),
                order.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    std::vector<uint32_t>& inputs = use.s.inputs;
    // Reads between two placements share the groups' sizes.
    std::uint64_t epoch = ++LayoutGroup::nextEpoch_;
    auto read = [&](LayoutGroup* l, std::vector<uint32_t>& out) {
        Transform::ReadScope reading;  // nothing moves while inputs are read
        LayoutGroup::readEpoch_ = epoch;
        l->Inputs(out);
        LayoutGroup::readEpoch_ = 0;
    };
    for (const auto& entry : order) {
        GameObject* g = entry.object;
        if (!g->IsAlive()) continue;
        if (g->GetComponent<ContentSizeFitter>())
            for (auto& c : g->components()) {
                auto* f = c->IsAlive() ? ComponentCast<ContentSizeFitter>(c.get()) : nullptr;
                if (!f || !f->enabled()) continue;
                LayoutGroup::readEpoch_ = epoch;
                f->Fit();  // moves to a new epoch when it resizes
                epoch = LayoutGroup::readEpoch_;
                LayoutGroup::readEpoch_ = 0;
            }
        if (!g->GetComponent<LayoutGroup>()) continue;
        for (auto& c : g->components()) {
            auto* l = c->IsAlive() ? ComponentCast<LayoutGroup>(c.get()) : nullptr;
            if (!l || !l->enabled()) continue;
            if (onlyChanged && l->placed_) {
                read(l, inputs);
                if (inputs == l->placedFrom_) continue;
            }
            l->SetLayout();
            epoch = ++LayoutGroup::nextEpoch_;
            read(l, l->placedFrom_);
            l->placed_ = true;
        }
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt || !rt->gameObject()) return;
    ScratchUse use;
    std::vector<GameObject*>& objects = use.s.objects;
    objects.clear();
    CollectWith<ContentSizeFitter>(rt->gameObject(), objects);
    CollectWith<LayoutGroup>(rt->gameObject(), objects);
    // A group whose inputs are as they were after its last placement would place
    // everything where it already is.
    Rebuild(objects, true);
}

}  // namespace engine
