#pragma once
// One item of the press. A body item bursts into its loose bodies, a mesh item
// (isMeshBreak) is fractured through the MeshDestroy components of its children,
// a squashable item (isScaleY) flattens under the head before it bursts. The hit
// sequence runs on the item, so a new item or leaving the toy ends it.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
}

namespace game {

class CompressorController;
class MeshDestroy;

class ItemCompressor : public engine::Component {
public:
    static constexpr int kDropBodies = 3;  // bodies the drop step lets go

    engine::Ref<CompressorController> compressor;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::ParticleSystem> particleBoom;
    std::shared_ptr<engine::AudioClip> oneBreakClip;
    std::shared_ptr<engine::AudioClip> breakClip;
    std::vector<engine::Ref<engine::GameObject>> bodys;
    std::vector<engine::Ref<engine::Rigidbody>> bodyRigids;
    int timeDelayBoom = 0;
    int timeDelayOneShoot = 300;
    float timeTweenScale = 0.3f;
    float timeDropEp = 0.5f;
    int countDrop = 0;
    int countBreak = 1;
    bool isBoom = false;
    bool isScaleY = false;
    bool isMeshBreak = false;
    engine::TweenHandle tweenScale;  // the latest scale tween (earlier ones run out on their own)
    bool hasTweenScale = false;      // a scale tween was ever started
    engine::Vector3 itemScale{1, 1, 1};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static engine::Vector3 GetPosRand();

private:
    bool PressHeld() const;
    engine::Coroutine HitSequence();
    engine::Coroutine FracturePasses();
    void DestroyAllMeshes();
    // Every active MeshDestroy of the scene (templates and destroyed ones are skipped).
    static std::vector<engine::Ref<MeshDestroy>> FoundMeshes();
    void Release(engine::Rigidbody* body);
    void RestoreScale();
    void ScaleTo(const engine::Vector3& to, float seconds);
};

}  // namespace game
