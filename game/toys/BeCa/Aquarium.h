#pragma once
// The aquarium: fish swim from side to side, a tap on the glass scares the fish near it
// to the far side, and dragging the food box sprinkles food that stops nearby fish,
// turned to it. Water and tails wave by blend shapes. It ticks the continue quota by
// time, gives a relax tick every 0.3 s of feeding and a pulse on each glass tap.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Aquarium : public engine::Component {
public:
    static constexpr float kRayLength = 100;
    static constexpr float kScareDistance = 3;
    static constexpr float kFoodReach = 2;
    static constexpr float kMinFleeDistance = 0.5f;  // a flight lasts at most 3 / 0.5 = 6 s

    engine::Ref<engine::Transform> ciboTrans;
    engine::Ref<engine::Transform> ciboScatola;
    engine::Ref<engine::ParticleSystem> ciboParticle;
    bool isFeeding = false;
    std::shared_ptr<engine::AudioClip> suonoTap, suonoCibo;
    engine::Ref<engine::SkinnedMeshRenderer> acquarioOndoso;
    std::vector<std::shared_ptr<engine::Material>> sfondiAcquario;  // not used
    std::vector<std::shared_ptr<engine::Material>> materiali;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> pesciSkin;
    std::vector<engine::Ref<engine::GameObject>> pesci;
    std::vector<float> velocitaPesci;
    float velocitaOnde = 0;
    std::vector<bool> isFleeing;
    engine::Ref<engine::Transform> limiteDx, limiteSx;
    std::vector<engine::CoroutineId> coroutinePesce, coroutineScappa;
    int numTocchi = 0;  // not used
    bool inputGiu = false, inputSu = false, inputOn = false;
    engine::Vector3 inputPosition{0, 0, 0};
    engine::Ref<engine::Camera> teleCamera;
    int layerMaskVetro = 0, layerMaskCibo = 0;
    float timerShake = 0;
    float timeLax = 0.3f;

    void Start() override;
    void Update() override;

    // Fish i flees from world x p to the far limit.
    void Scappa(int i, float p);
    static float FleeSeconds(float distance);
    // Starts fish i's next swim leg in direction d (+1 right, -1 left).
    void StartLeg(int i, int d);

private:
    engine::Coroutine SwimLeg(int i, int d);
    engine::Coroutine Flight(int i, float p);
    void Face(int i, int d);
    void ReadTouch();
    void TapOrFeed();
    void Feed();
    void Waves();
    engine::Transform* Fish(int i) const;
    float SwimSeconds(int i) const;

    std::vector<engine::TweenHandle> swims_;  // each fish's latest move
};

}  // namespace game
