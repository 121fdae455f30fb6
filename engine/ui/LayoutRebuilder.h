#pragma once
// Layout rebuilds: size fitters, then layout groups, parents before children.
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

class LayoutRebuilder {
  public:
    // Rebuilds the layouts of rt and everything under it now.
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    // Rebuilds the layouts on these objects (engine use); with onlyChanged, a group whose
    // inputs are as they were after its last placement is left as it is.
    static void Rebuild(const std::vector<GameObject*>& objects, bool onlyChanged = false);
};

}  // namespace engine
