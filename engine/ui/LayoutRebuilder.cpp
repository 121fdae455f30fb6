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
    for (auto& [depth, g] : order) {
        if (!g->IsAlive()) continue;
        for (auto* f : g->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->Fit();
        for (auto* l : g->GetComponents<LayoutGroup>()) {
            if (!l->enabled()) continue;
            if (onlyChanged && l->placed_) {
                l->Inputs(inputs);
                if (inputs == l->placedFrom_) continue;
            }
            l->SetLayout();
            l->Inputs(l->placedFrom_);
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
    Rebuild(std::move(objects));
}

}  // namespace engine
