#pragma once
// Layout sizes of one rectangle: a LayoutElement's values where set, else a
// layout group's own wanted size, else an image's sprite size (preferred), else 0.
namespace engine {

class RectTransform;

class LayoutUtility {
  public:
    static float GetMinSize(RectTransform* rt, int axis);
    static float GetPreferredSize(RectTransform* rt, int axis);
    static float GetFlexibleSize(RectTransform* rt, int axis);
    // The three at once, each component looked up once.
    static void GetSizes(RectTransform* rt, int axis, float& min, float& preferred, float& flexible);
};

}  // namespace engine
