#pragma once
// The UI rectangle of an object, beside its Transform. The Transform's local
// position is where the pivot sits in the parent's space, so children and
// position tweens just work; the anchored position is that same point measured
// from the anchor reference inside the parent rectangle:
//   localPosition.xy = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot) +
//   anchoredPosition size = parentRect.size * (anchorMax - anchorMin) + sizeDelta
// When a rectangle changes, its children keep their anchored positions (they
// move and stretch with it). An object whose parent has no RectTransform
// measures from a zero rectangle at the parent's origin.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // A new active object with a RectTransform under parent (any component of the parent object).
    static RectTransform* Create(std::string name, Component* parent = nullptr);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;  // lower-left corner from the lower-left anchor
    Vector2 offsetMax() const;  // upper-right corner from the upper-right anchor

    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, size along that axis, inset from the edge.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the whole parent with zero offsets.
    void Stretch();

    // In local space, relative to the pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;

    RectTransform* parentRect() const;

  private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    Rect RectIn(const Rect& parent) const;
    template <class F>
    void Modify(F&& change);
    void ParentRectChanged(const Rect& oldParent);
    void NotifyChildren(const Rect& oldRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    // The rectangle as last worked out, with the parent (and its stamp) it came from.
    mutable Rect rect_{};
    mutable const RectTransform* rectParent_ = nullptr;
    mutable std::uint64_t rectParentStamp_ = 0;
    mutable std::uint64_t rectStamp_ = 0;  // 0: work it out
    mutable std::uint64_t rectCheckedIn_ = 0;  // the transform read scope it was last checked in
    static inline std::uint64_t nextRectStamp_ = 0;
};

}  // namespace engine
