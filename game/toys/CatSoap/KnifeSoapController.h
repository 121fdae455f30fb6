#pragma once
// The knife over the soap: while the finger is held it follows the finger across the
// board at the height of the current row, and every cube it passes is cut loose (kicked
// out with a crunch, a relax tick and at most one pulse each 0.1 s). When enough cubes
// of the row are cut and the knife reaches the row's end zone, it steps down a row.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "game/toys/CatSoap/SoapBar.h"

namespace game {

class KnifeSoapController : public engine::Component {
public:
    static constexpr const char* kResetTag = "ResetSoap";
    static constexpr const char* kWallTag = "Wall";
    static constexpr double kStartDelay = 0.5;  // seconds before the knife may move
    static constexpr double kVibrateCoolDown = 0.1;
    static constexpr float kRowStepSpeed = 10;  // units per second, one step
    static constexpr float kRayLength = 100;

    engine::Ref<engine::Camera> cam;
    float force = 0;
    float speedKnife = 0;
    int layerMask = 0;
    std::vector<engine::Vector3> posKnife;
    std::vector<engine::Ref<engine::GameObject>> posKnifes;  // read by nothing
    int countRow = 0;
    int indexPosKnife = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> cutClips;
    bool isStart = false;
    bool isMove = false;
    bool isVibrate = false;

    engine::Ref<SoapBar> bar;  // the bar of this turn: its cubes enter the blade through its grid

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Cubes the row must lose before the knife may step down from it.
    static int RowQuota(int row);
    bool RowDone() const { return countRow >= RowQuota(indexPosKnife); }

private:
    engine::Coroutine StartDelay();
    engine::Coroutine VibrateCoolDown();
    void StepToRow(int row);
    void Cut(engine::Collider* cube);
    void SweepBar();
    // A cube of the bar entered the blade: it takes the trigger path with its box made now.
    void EnterCube(int index);
    void CheckLastRow() const;
    engine::Ref<engine::BoxCollider> edge;  // the blade's trigger
};

}  // namespace game
