/*
 * Works out a UI rectangle's place and size from its anchors, pivot, size delta and the parent's
 * rectangle. Reads climb the parent chain through rect(), which caches its result under a stamp
 * that tells children when theirs is out of date. Changes to anchors, pivot or size go through
 * Modify, which holds the anchored position and hands the old rectangle down so that children can
 * follow. Setters that also move the rectangle call SetAnchoredPosition last, once the new anchors
 * and size are in place.
 */
#include "engine/ui/RectTransform.h"

#include <cstring>

#include "engine/GameObject.h"

namespace engine {

RectTransform* RectTransform::Create(std::string name, Component* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// The pivot picks a point between the two anchors: in a parent from x -100 to 100, anchors 0 and 1
// with pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2(p.x, p.y) + p.size() * a;
}

// Parent width 200, anchors 0 to 1 and size delta -20 give width 180; with pivot 0.5 the rectangle
// starts at x -90.
Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // Nothing moves while a read scope is open: checked against the parents once in it.
    const std::uint64_t scope = Transform::ReadScope::Current();
    // A zero stamp overrides this shortcut, so a rectangle changed inside the scope is still
    // worked out again.
    if (scope != 0 && rectCheckedIn_ == scope && rectStamp_ != 0) return rect_;
    rectCheckedIn_ = scope;
    const RectTransform* p = parentRect();
    Rect pr{};
    std::uint64_t ps = 0;
    if (p) {
        // This call may renew the parent's stamp, so the stamp is read after it.
        pr = p->rect();
        ps = p->rectStamp_;
    }
    if (rectStamp_ != 0 && p == rectParent_ && ps == rectParentStamp_) return rect_;
    Rect now = RectIn(pr);
    // An equal answer keeps its stamp, so the children's stay good too.
    if (rectStamp_ == 0 || std::memcmp(&now, &rect_, sizeof(Rect)) != 0) {
        rect_ = now;
        rectStamp_ = ++nextRectStamp_;
    }
    rectParent_ = p;
    rectParentStamp_ = ps;
    return rect_;
}

Vector2 RectTransform::anchoredPosition() const {
    Transform* t = transform();
    if (!t) return {0, 0};
    return Vector2(t->localPosition) - AnchorReference(ParentRect());
}

// Children need no notice: their positions are relative to this pivot, and moving doesn't change
// the rectangle. z is left alone.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Transform* t = transform();
    if (!t) return;
    Vector2 p = AnchorReference(ParentRect()) + v;
    t->localPosition.x = p.x;
    t->localPosition.y = p.y;
}

// Changes anchors, pivot or size while keeping the anchored position, then lets children follow.
template <class F>
void RectTransform::Modify(F&& change) {
    Transform* t = transform();
    if (!t) {
        change();
        rectStamp_ = 0;
        return;
    }
    Rect parent = ParentRect();
    // The anchored position and the old rectangle both depend on the fields about to change, so
    // they are taken before change() runs.
    Vector2 ap = Vector2(t->localPosition) - AnchorReference(parent);
    Rect old = RectIn(parent);
    change();
    // Drops the cached rectangle, so that rect() inside NotifyChildren sees the new fields.
    rectStamp_ = 0;
    Vector2 p = AnchorReference(parent) + ap;
    t->localPosition.x = p.x;
    t->localPosition.y = p.y;
    NotifyChildren(old);
}

// The parent already has its new rectangle, so the old one is needed to recover the anchored
// position. When a centred parent grows from width 200 to 300, a child anchored to its right edge
// at x 90 (anchored -10) goes to 150 - 10 = 140.
void RectTransform::ParentRectChanged(const Rect& oldParent) {
    Transform* t = transform();
    Vector2 ap = Vector2(t->localPosition) - AnchorReference(oldParent);
    Rect old = RectIn(oldParent);
    Vector2 p = AnchorReference(ParentRect()) + ap;
    t->localPosition.x = p.x;
    t->localPosition.y = p.y;
    NotifyChildren(old);
}

void RectTransform::NotifyChildren(const Rect& oldRect) {
    // An equal rectangle ends the walk: children take nothing else from it.
    if (rect() == oldRect) return;
    for (Transform* ch : transform()->children())
        if (auto* rt = ch->gameObject()->GetComponent<RectTransform>()) rt->ParentRectChanged(oldRect);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Modify([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Modify([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Modify([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(const Vector2& v) {
    Modify([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Modify([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and anchored position 0, going from -50 to -30 gives size delta 80 and position 10, so the
// far offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    Vector2 ap = anchoredPosition() + offset * (Vector2(1, 1) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    Vector2 ap = anchoredPosition() + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 sd = sizeDelta_;
    // The anchors already supply part of the size: for size 150 in a parent of 200 stretched 0 to
    // 1, the delta is -50.
    sd[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    Vector2 ap = anchoredPosition();
    Modify([&] {
        anchorMin_[i] = anchorMax_[i] = end ? 1.f : 0.f;
        sizeDelta_[i] = size;
    });
    // The pivot lies inside the rectangle, so its share of the size is added to the inset. Right
    // edge, inset 10, size 50 and pivot 0.5 give -10 - 25 = -35.
    ap[i] = end ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    SetAnchoredPosition(ap);
}

void RectTransform::Stretch() {
    Modify([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
    });
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    Transform* t = transform();
    if (!t) return;
    for (int i = 0; i < 4; ++i) out[i] = t->TransformPoint(out[i]);
}

}  // namespace engine
