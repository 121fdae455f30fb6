#pragma once
// The crusher: two counter-rotating rollers. A chosen item falls onto them and its
// first contact starts the break sequence: countBreak times, after a random pause, a
// crunch and one fracture pass over every breakable object; then the pieces fall
// through everything and are dropped again, one by one, from the spawn point.
// Runs under the shell's popups too; no relax ticks, no haptics.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "game/shell/ItemPicker.h"

namespace game {

class MeshDestroy;

class CrusherController : public engine::Component {
public:
    engine::Ref<engine::Transform> posRotateOne;
    engine::Ref<engine::Transform> posRotateTwo;
    engine::Ref<engine::Transform> posSpawn;
    float speedRotate = 10;
    float timeSpawn = 0;
    bool isBreak = false;
    std::vector<engine::Ref<MeshDestroy>> meshDestroys;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    std::vector<engine::Ref<engine::GameObject>> models;  // inactive templates, by item index
    engine::Ref<engine::GameObject> itemSp;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_NGHIENMAY", no mode text)

    void Start() override;
    void Update() override;

    void InitItem(int id);
    void OnEarned(int id);
    // Starts the break sequence as an item's first contact does.
    void BreakModel(int countBreak, std::vector<std::shared_ptr<engine::AudioClip>> clips);
    // One fracture pass over every breakable object of the scene.
    void Breaked();

private:
    void PlaceModel(int id);
    void TintFrames(int chosen);
    engine::Coroutine BreakSequence(int countBreak, std::vector<std::shared_ptr<engine::AudioClip>> clips);
};

}  // namespace game
