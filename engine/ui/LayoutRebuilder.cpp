#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>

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
}  // namespace

void LayoutRebuilder::Rebuild(std::vector<GameObject*> objects, bool onlyChanged) {
    // Registration order among objects at the same depth, so rebuilds are repeatable.
    std::unordered_set<GameObject*> seen;
    std::vector<std::pair<int, GameObject*>> order;
    for (GameObject* g : objects)
        if (g && g->IsAlive() && g->activeInHierarchy() && seen.insert(g).second)
            order.push_back({Depth(g), g});
    std::vector<uint32_t> inputs;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Reads between two placements share the groups' sizes.
    std::uint64_t epoch = ++LayoutGroup::nextEpoch_;
    auto read = [&](LayoutGroup* l, std::vector<uint32_t>& out) {
        Transform::ReadScope reading;  // nothing moves while inputs are read
        LayoutGroup::readEpoch_ = epoch;
        l->Inputs(out);
        LayoutGroup::readEpoch_ = 0;
    };
    for (auto& [depth, g] : order) {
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
    std::vector<GameObject*> objects;
    for (auto* f : rt->gameObject()->GetComponentsInChildren<ContentSizeFitter>())
        objects.push_back(f->gameObject());
    for (auto* l : rt->gameObject()->GetComponentsInChildren<LayoutGroup>())
        objects.push_back(l->gameObject());
    // A group whose inputs are as they were after its last placement would place
    // everything where it already is.
    Rebuild(std::move(objects), true);
}

}  // namespace engine
