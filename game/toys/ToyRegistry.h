#pragma once
// The toy catalogue of this build: toy id -> builder of its toy object.
// Registering a toy also registers its prefab "Scene/" + id and its icon
// "IconGames/" + id (a placeholder sprite named by the id), so the home screen
// lists exactly the toys that can be opened. Ids are only ever looked up here:
// a remote id that names no toy is answered with null, never turned into a path.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class ToyRegistry {
  public:
    using Builder = std::function<engine::GameObject*()>;

    static constexpr const char* kPrefabFolder = "Scene";
    static constexpr const char* kIconFolder = "IconGames";

    struct Toy {
        std::string id;      // upper-case toy id of the catalogue
        std::string folder;  // the toy's source folder
        Builder build;
    };

    // Adds or replaces a toy.
    static void Register(const std::string& id, const std::string& folder, Builder build);
    // Every toy of this build, one line each.
    static void RegisterCatalogue();
    // Forgets every toy (tests); their prefabs then build nothing. Icons stay in the
    // resource store until it is cleared.
    static void Clear();

    static bool Has(const std::string& id);
    static const Toy* Find(const std::string& id);
    static const std::vector<Toy>& Toys();

    // The toy object of id at the pose, or null when no toy has that id.
    static engine::GameObject* Create(const std::string& id, const engine::Vector3& position = engine::kZero3,
                                      const engine::Quaternion& rotation = engine::QuatIdentity());
};

}  // namespace game
