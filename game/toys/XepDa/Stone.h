#pragma once
// One pooled stone: its body, its shape (render and collider mesh) and its touch.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "game/toolkit/Touchable.h"

namespace game {

class MeditationStone;

class Stone : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> myRigid;
    int type = 0;
    engine::Ref<MeditationStone> meditationStone;
    engine::Ref<Touchable> scriptTocco;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshCollider> meshCollider;

    // Takes shape numSasso of the controller's meshes.
    void CreaSasso(int numSasso, MeditationStone* creatore);
};

}  // namespace game
