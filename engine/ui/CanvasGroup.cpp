/*
 * Combines the CanvasGroup settings that apply to an object by walking from it up through its
 * parents. WalkGroups visits the enabled groups and the static queries fold them: alpha by
 * product, the flags by logical and, so no groups means 1 or true. Above answers the interaction
 * query from a kept list instead of a fresh walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
template <class F>
void WalkGroups(const GameObject* obj, F&& fn) {
    for (const GameObject* g = obj; g;) {
        bool stop = false;
        // Most objects have no group: one remembered lookup skips them.
        if (g->GetComponent<CanvasGroup>())
            for (auto& c : g->components()) {
                if (!c->IsAlive()) continue;
                auto* cg = ComponentCast<CanvasGroup>(c.get());
                if (!cg || !cg->enabled()) continue;
                fn(*cg);
                // Noted rather than acted on, so other groups on the same object still count
                // before the walk ends.
                stop = stop || cg->ignoreParentGroups;
            }
        if (stop) return;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* obj) {
    float a = 1;
    WalkGroups(obj, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::Above::AllowsInteraction(const GameObject* obj) {
    // The list holds only which groups to ask; interactable and ignoreParentGroups are read on
    // each call, so changing them needs no rebuild.
    if (obj != obj_ || tree_ != detail::treeVersion) {
        groups_.clear();
        for (const GameObject* g = obj; g;) {
            const size_t before = groups_.size();
            if (g->GetComponent<CanvasGroup>())
                for (auto& c : g->components()) {
                    if (!c->IsAlive()) continue;
                    auto* cg = ComponentCast<CanvasGroup>(c.get());
                    if (cg && cg->enabled()) groups_.push_back({cg, false});
                }
            if (groups_.size() > before) groups_.back().lastOnObject = true;
            Transform* p = g->transform()->parent();
            g = p ? p->gameObject() : nullptr;
        }
        obj_ = obj;
        tree_ = detail::treeVersion;
    }
    // As WalkGroups: an object's groups all count, then one that ignores its parents ends it.
    bool ok = true, stop = false;
    for (const Entry& e : groups_) {
        ok = ok && e.group->interactable;
        stop = stop || e.group->ignoreParentGroups;
        // Stops only at an object's last group: with two groups on one object, the second still
        // counts when the first ignores its parents.
        if (e.lastOnObject && stop) break;
    }
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
