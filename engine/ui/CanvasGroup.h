#pragma once
// Alpha, interaction and raycast blocking for a whole subtree. Groups multiply
// down the hierarchy until one has ignoreParentGroups. Disabled groups count for nothing.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the groups on obj and above it.
    static float GroupAlpha(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
};

}  // namespace engine
