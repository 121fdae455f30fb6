#pragma once
// The extinguisher's trigger: while held, the spray picture, its trigger collider and
// its sound are on; released, all three are off (the collider's leaving tells the fires).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class FireFlighting;

class Toggle : public engine::Component {
public:
    bool isOpen = false;                       // the trigger is held
    engine::Ref<engine::GameObject> smoke;     // the spray picture
    engine::Ref<engine::GameObject> col;       // the spray's trigger collider, tagged "Smoke"
    engine::Ref<engine::AudioSource> soundSc;  // on only while spraying
    engine::Ref<FireFlighting> fireFlighting;

    void OnEnable() override;
    void Update() override;
    // Bound to the trigger's press (true) and release (false).
    void DownFire(bool bl);
};

}  // namespace game
