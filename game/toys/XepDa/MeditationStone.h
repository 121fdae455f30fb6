#pragma once
// The stone stack: stones of four shapes come one at a time to the spawn point; the
// player drags each in the screen plane (gravity off while held) and lets it fall on
// the stack. The next stone comes once the last is more than a unit below the spawn
// point, up to 49 of the pool of 50. The stones' texture is the toy's item, chosen from
// a sliding panel; the item offer runs on play time.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/Tocco.h"
#include "game/toys/XepDa/Stone.h"

namespace game {

class MeditationStone : public engine::Component {
public:
    static constexpr float kDeadZone = 0.1f;   // inside it the held stone slows instead of following
    static constexpr float kSlowDown = 0.95f;  // per call inside the dead zone
    static constexpr float kNextBelow = 1;     // the last stone this far below the spawn calls the next
    static constexpr float kPanelOut = -2630;  // the item panel's anchored x when out of view

    engine::Ref<Stone> stone;
    float forceDrag = 2;
    float velocityRotate = 1;  // not read
    int numStone = 50;
    int rockMass = 0;
    std::vector<engine::Ref<engine::GameObject>> stones;
    engine::Ref<engine::Transform> pos;
    float electricShake = 2;
    engine::Ref<engine::SpriteRenderer> stoneTutorial;
    engine::Ref<engine::Transform> containerStone;
    engine::Ref<engine::GameObject> tutorial;
    std::vector<std::shared_ptr<engine::Mesh>> meshStone;
    std::vector<std::shared_ptr<engine::Mesh>> colliderStone;
    engine::Ref<engine::GameObject> stonePrefab;
    engine::Vector3 offsetTouch{0, 0, 0};
    int oldRandomStone = -1;
    bool dragInit = false;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    std::vector<std::shared_ptr<engine::Texture2D>> texture2Ds;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::RectTransform> Scroll;
    bool isOn = false;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_XEPDA", no mode text)

    void Start() override;
    void Update() override;

    void EntraPietra();
    void PrendiPietra(Stone* pressed);
    void OnBeginDrag(const Tocco& tocco);
    void OnKeep(const Tocco& tocco);
    void LasciaPietra();
    void Shake();
    void InitStone(int id);
    void OnEarned(int id);
    void OnOff();

    // The finger's point in the stones' plane (z 0) for a touch record.
    static engine::Vector3 FingerWorld(const Tocco& tocco);
    // The pool is ready and the first stone has been called.
    bool started() const { return started_; }

private:
    engine::Coroutine StartRoutine();
    void CheckOffer();
    void ApplyTexture(int id);
    bool Holds(const Tocco& tocco) const;
    engine::GameObject* LastStone() const;

    bool started_ = false;
};

}  // namespace game
