#pragma once
// Alpha, interaction and raycast blocking for a whole subtree. Groups multiply
// down the hierarchy until one has ignoreParentGroups. Disabled groups count for nothing.
#include <cstdint>
#include <vector>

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

    // Engine use, for widgets that ask every frame: the enabled groups on an object and
    // above it, found again only when the object tree changed.
    class Above {
      public:
        bool AllowsInteraction(const GameObject* obj);

      private:
        struct Entry {
            const CanvasGroup* group;
            bool lastOnObject;
        };
        std::vector<Entry> groups_;  // nearest first
        const GameObject* obj_ = nullptr;
        std::uint64_t tree_ = 0;
    };
};

}  // namespace engine
