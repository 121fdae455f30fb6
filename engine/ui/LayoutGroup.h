#pragma once
// Base of layout groups: they place their active RectTransform children (not
// those with LayoutElement.ignoreLayout) inside their own rectangle minus
// padding. Children are anchored to the parent's top-left corner as they are placed.
// Layouts are looked at every frame before pointer events and before drawing,
// and placed again when anything they read changed (LayoutRebuilder), or at
// once with LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size the group wants for its children (ContentSizeFitter).
    virtual Vector2 PreferredSize() = 0;
    virtual Vector2 MinSize() { return PreferredSize(); }

    std::vector<RectTransform*> RectChildren() const;
    // The same into a list of the caller's (cleared first), so reading allocates nothing.
    void RectChildren(std::vector<RectTransform*>& out) const;
    RectTransform* rectTransform() const;
    void Awake() override;

  protected:
    // The group's own settings, for telling when a placement would come out different.
    virtual void AppendSettings(std::vector<uint32_t>& out) const { (void)out; }
    static void Append(std::vector<uint32_t>& out, float v);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

  private:
    friend class LayoutRebuilder;
    friend class LayoutUtility;
    friend class ContentSizeFitter;
    // While the rebuilder reads inputs nothing can move, so a group's sizes are worked
    // out once per stretch between placements (readEpoch_ 0: not reading, no memory).
    static inline std::uint64_t readEpoch_ = 0;
    static inline std::uint64_t nextEpoch_ = 0;
    std::uint64_t minEpoch_ = 0, preferredEpoch_ = 0;
    Vector2 minMemo_{0, 0}, preferredMemo_{0, 0};
    Vector2 MinSizeRead();
    Vector2 PreferredSizeRead();
    // Everything a placement reads (settings, own size, each child's sizes and current
    // placement), as bits: equal inputs place the children exactly where they are.
    void Inputs(std::vector<uint32_t>& out) const;
    std::vector<uint32_t> placedFrom_;
    bool placed_ = false;

  protected:
    // Scratch lists: the children as read for a check, and for a size.
    mutable std::vector<RectTransform*> inputChildren_, sizeChildren_;
};

}  // namespace engine
