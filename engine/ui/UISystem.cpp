/*
 * Places the registered canvases and rebuilds layouts in the render phase, and on request turns
 * the canvases into one back-to-front list of graphics, which raycasts walk in reverse. The list
 * is kept between requests: a request compares the tree version, the current canvases and the
 * watched settings with those noted when the list was made, and walks the trees again only on a
 * difference. Canvases and layouts are held by Ref and dropped once they are gone, so they need
 * not unregister.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Scene.h"
#include "engine/TreeVersion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

UISystem::UISystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Phase::Render, [this] { UpdateCanvases(); });
}

UISystem::~UISystem() {
    // The hook's lambda captures this, so it must not outlive the system.
    engine_.RemoveHook(hook_);
}

UISystem* UISystem::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<UISystem>() : nullptr;
}

void UISystem::Register(Canvas* canvas) {
    // Registering twice is harmless: a second entry would draw the canvas twice.
    for (auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::RegisterLayout(Component* layout) {
    for (auto& l : layouts_)
        if (l.get() == layout) return;
    layouts_.emplace_back(layout);
}

void UISystem::UpdateCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(layouts_, [](const Ref<Component>& c) { return !c; });
    // Indexing with the size read again each turn keeps the loop valid if placing a canvas
    // registers another one; iterators could dangle when the vector grows.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled()) c->UpdatePlacement();
    layoutObjects_.clear();
    for (auto& l : layouts_)
        if (l && l->isActiveAndEnabled()) layoutObjects_.push_back(l->gameObject());
    LayoutRebuilder::Rebuild(layoutObjects_, true);
}

namespace {

// Sibling path from the scene root, for "later in the hierarchy" comparisons.
std::vector<int> HierarchyKey(Transform* t, const std::unordered_map<const GameObject*, int>& rootIndex) {
    std::vector<int> key;
    // Collected from the object upwards, then reversed. Child 2 of child 0 of root 1 gives 2, 0, 1
    // and becomes 1, 0, 2. Vectors compare element by element with a shorter prefix first, so a
    // parent (1, 0) sorts before its descendants.
    for (; t; t = t->parent()) {
        if (t->parent()) {
            key.push_back(t->GetSiblingIndex());
        } else {
            auto it = rootIndex.find(t->gameObject());
            key.push_back(it == rootIndex.end() ? 0 : it->second);
        }
    }
    std::reverse(key.begin(), key.end());
    return key;
}

struct TreeState {
    // Passed by value down the walk, so what one branch changes does not reach its siblings. clips
    // points at a vector local to an ancestor's Visit call, which is still running while its
    // children are visited.
    float alpha = 1;
    bool blocks = true;
    const std::vector<RectTransform*>* clips = nullptr;  // masks above, innermost last
};

const std::vector<RectTransform*> kNoClips;

}  // namespace

// Walks a unit's tree in drawing order, noting the settings read on the way.
struct UIDrawListMaker {
    std::vector<UIDrawItem>& out;
    std::vector<UISystem::Watched>& watched;

    // One pass over the object's components: no lists made per object.
    void Visit(Transform* t, const Transform* unitRoot, Canvas* unit, Camera* cam, TreeState st) {
        GameObject* go = t->gameObject();
        // An inactive object ends the walk here, leaving out its whole subtree.
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
        // The unit's own root is exempt, or an override-sorting canvas would stop at itself. Any
        // other enabled canvas is watched either way, because switching overrideSorting moves its
        // subtree between this unit and one of its own.
        if (t != unitRoot)
            if (auto* nested = go->GetComponent<Canvas>(); nested && nested->enabled()) {
                watched.push_back({nested, nullptr, 0, false, false, nested->overrideSorting});
                if (nested->overrideSorting) return;
            }
        const auto& comps = go->components();
        // Groups on one object apply in component order. Under an inherited alpha of 0.5, a group
        // of 0.5 gives 0.25, but 0.5 when it ignores parent groups; that also discards groups
        // applied earlier on the same object.
        if (go->GetComponent<CanvasGroup>())
            for (auto& c : comps) {
                if (!c->IsAlive()) continue;
                auto* g = ComponentCast<CanvasGroup>(c.get());
                if (!g || !g->enabled()) continue;
                watched.push_back({nullptr, g, g->alpha, g->blocksRaycasts, g->ignoreParentGroups, false});
                if (g->ignoreParentGroups) {
                    st.alpha = g->alpha;
                    st.blocks = g->blocksRaycasts;
                } else {
                    st.alpha *= g->alpha;
                    st.blocks = st.blocks && g->blocksRaycasts;
                }
            }
        // Taken before this object's own mask is added: a mask clips the children, not the
        // graphics on its own object.
        const std::vector<RectTransform*>& clips = st.clips ? *st.clips : kNoClips;
        // Added before the children are visited, so a parent is drawn behind them.
        if (go->GetComponent<Graphic>())
            for (auto& c : comps)
                if (c->IsAlive())
                    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled())
                        out.push_back({g, unit, cam, st.alpha, st.blocks, clips, g->rectTransform()});
        const auto& kids = t->children();
        if (kids.empty()) return;
        auto* mask = go->GetComponent<Mask>();
        auto* mask2d = go->GetComponent<RectMask2D>();
        std::vector<RectTransform*> inner;
        if ((mask && mask->enabled()) || (mask2d && mask2d->enabled()))
            if (auto* rt = go->GetComponent<RectTransform>()) {
                // Copies the outer masks and adds this one, so a child is limited by all of them.
                // inner must stay alive through the loop below, as st.clips points to it; the draw
                // items hold copies.
                inner = clips;
                inner.push_back(rt);
                st.clips = &inner;
            }
        for (size_t i = 0; i < kids.size(); ++i) Visit(kids[i], unitRoot, unit, cam, st);
    }
};

void UISystem::CurrentUnits(std::vector<Unit>& out) const {
    out.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        // A nested canvas without overrideSorting is no unit of its own; the walk of the canvas
        // above draws its contents.
        if (!c || !c->isActiveAndEnabled() || !(c->isRootCanvas() || c->overrideSorting)) continue;
        Camera* cam = c->eventCamera();
        float d = cam ? Distance(cam->transform()->position(), c->transform()->position()) : 0.f;
        out.push_back({c, cam, c->isOverlay(), c->sortingOrder, d});
    }
}

void UISystem::SortUnits(std::vector<Unit>& units) const {
    // Places in the hierarchy only break ties: worked out only when there is one.
    std::unordered_map<const GameObject*, int> rootIndex;
    bool rootsKnown = false;
    std::unordered_map<const Canvas*, std::vector<int>> keys;
    auto key = [&](const Unit& u) -> const std::vector<int>& {
        // The key is built once per canvas and kept for the rest of the sort. References into an
        // unordered_map survive later insertions, so both sides of key(a) < key(b) stay valid.
        auto [it, fresh] = keys.try_emplace(u.canvas);
        if (fresh) {
            if (!rootsKnown) {
                if (Scene* s = Scene::Current()) {
                    auto roots = s->RootObjects();
                    for (size_t i = 0; i < roots.size(); ++i) rootIndex[roots[i]] = static_cast<int>(i);
                }
                rootsKnown = true;
            }
            it->second = HierarchyKey(u.canvas->transform(), rootIndex);
        }
        return it->second;
    };
    // Back to front.
    std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) {
        // Overlay canvases go last, in front of the rest. Then the lower sortingOrder is drawn
        // first, and between equal orders the farther canvas: distance 10 comes before distance 4.
        // Distance is not compared for overlays.
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (!a.overlay && a.distance != b.distance) return a.distance > b.distance;
        return key(a) < key(b);
    });
}

bool UISystem::ItemsStillGood() const {
    // The version test must come first: the lists below hold raw pointers, which can be followed
    // only while the tree is unchanged. Units are then matched by search, since unitsNow_ is in
    // registration order and units_ is sorted. Distance is part of the match, so a camera moving
    // nearer or farther also remakes the list.
    if (itemsTree_ != detail::treeVersion || unitsNow_.size() != units_.size()) return false;
    // The same canvases with the same sort inputs: the kept order holds.
    for (const Unit& u : unitsNow_)
        if (std::find(units_.begin(), units_.end(), u) == units_.end()) return false;
    // Nothing was destroyed since (the tree would have moved on): every one is still there.
    for (const Watched& w : watched_) {
        if (const CanvasGroup* g = w.group) {
            if (g->alpha != w.alpha || g->blocksRaycasts != w.blocks || g->ignoreParentGroups != w.ignoreParents)
                return false;
        } else if (w.canvas->overrideSorting != w.overrideSorting) {
            return false;
        }
    }
    return true;
}

const std::vector<UIDrawItem>& UISystem::Items() {
    // Needed here as well, since the list can be asked for between two runs of UpdateCanvases.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    CurrentUnits(unitsNow_);
    if (ItemsStillGood()) return items_;
    items_.clear();
    watched_.clear();
    // Copied before sorting, with the very values the order is worked out from, for the next
    // comparison. The returned reference stays the same object, but its contents are replaced on a
    // rebuild.
    units_ = unitsNow_;
    SortUnits(units_);
    UIDrawListMaker maker{items_, watched_};
    for (const Unit& u : units_) maker.Visit(u.canvas->transform(), u.canvas->transform(), u.canvas, u.camera, TreeState{});
    itemsTree_ = detail::treeVersion;
    return items_;
}

std::vector<UIDrawItem> UISystem::DrawList() { return Items(); }

std::vector<RaycastResult> UISystem::RaycastAll(const Vector2& screen) { return RaycastAll(screen, Items()); }

std::vector<RaycastResult> UISystem::RaycastAll(const Vector2& screen, const std::vector<UIDrawItem>& items) {
    std::vector<RaycastResult> hits;
    Raycast(screen, items, false, [&](RaycastResult&& r) { hits.push_back(std::move(r)); });
    return hits;
}

RaycastResult UISystem::RaycastFirst(const Vector2& screen, const std::vector<UIDrawItem>& items) {
    RaycastResult first;
    Raycast(screen, items, true, [&](RaycastResult&& r) { first = std::move(r); });
    return first;
}

template <class F>
void UISystem::Raycast(const Vector2& screen, const std::vector<UIDrawItem>& items, bool firstOnly, F&& hit) {
    Transform::ReadScope reading;  // only reads below
    // Items come grouped by canvas: the screen ray is made once per camera run.
    const Camera* rayCam = nullptr;
    // Starts out as the ray for no camera, matching rayCam, so overlay items need no case of their
    // own.
    Ray ray = RectTransformUtility::ScreenRay(screen, nullptr);
    // The list is back to front, so going backwards meets the topmost graphic first; that is what
    // lets firstOnly stop at the first hit.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->blocksRaycasts) continue;
        RectTransform* rt = it->rect;  // the list is remade when components come or go
        if (!rt || !rt->transform()) continue;
        if (it->camera != rayCam) {
            rayCam = it->camera;
            ray = RectTransformUtility::ScreenRay(screen, rayCam);
        }
        // Most targets are nowhere near the pointer: a bounds test settles them.
        if (!RectTransformUtility::RayMayHitRectangle(rt, ray)) continue;
        Vector2 local;
        // The exact test: the ray is brought into the rectangle's own plane and the point must lie
        // inside. local is reused below for the world position.
        if (!RectTransformUtility::RayToLocalPointInRectangle(rt, ray, local) || !rt->rect().Contains(local))
            continue;
        bool clipped = false;
        // The point must lie inside every mask above the graphic; a mask without a transform
        // counts as a miss.
        for (RectTransform* clip : it->clips)
            if (Vector2 at; !clip || !clip->transform() || !RectTransformUtility::RayToLocalPointInRectangle(clip, ray, at) ||
                            !clip->rect().Contains(at)) {
                clipped = true;
                break;
            }
        if (clipped) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.camera = it->camera;
        r.screenPosition = screen;
        r.worldPosition = rt->transform()->TransformPoint({local.x, local.y, 0});
        r.sortingOrder = it->canvas->sortingOrder;
        hit(std::move(r));
        if (firstOnly) return;
    }
}

}  // namespace engine
