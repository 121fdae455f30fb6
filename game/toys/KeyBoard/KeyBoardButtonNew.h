#pragma once
// A key that listens to its own TouchableV2 (press and enter sink it, exit and release
// lift it), so a finger sliding across the keyboard plays every key it crosses. Its
// collider's pointer up and exit lift it too, and every key returns silently when the
// primary pointer is released.
//
// A landing raises enter and press, and a lift may come through the release, the exit
// and the collider's pointer up: the key keeps the fingers holding it, so it sinks once
// per landing and springs back (with its click and relax tick) once per lift.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationCurve.h"
#include "game/toolkit/ToccoV2.h"

namespace game {

class KeyBoard;
class TouchableV2;

class KeyBoardButtonNew : public engine::Component {
public:
    std::string key;                            // "return", "delete" or a letter
    engine::Ref<KeyBoard> keyBoard;             // set at start
    engine::Ref<engine::GameObject> keyButton;  // own object, set at start
    float velocitaPressione = 0.05f;
    engine::AnimationCurve curvaPressione;
    float velocitaLascia = 0.1f;
    engine::AnimationCurve curvaLascia;
    float randomPitch = 0.15f;
    std::vector<std::shared_ptr<engine::AudioClip>> suonoPremuto;
    std::vector<std::shared_ptr<engine::AudioClip>> suonoLasciato;
    bool isPressing = false;
    float posY = 0;
    float posYY = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnMouseUp() override;
    void OnMouseExit() override;

    void Premi(const ToccoV2& tocco);
    void Lascia(const ToccoV2& tocco);
    void ResetKey(bool isMute);

    bool IsHeld() const { return !heldBy_.empty(); }

private:
    void Press();
    // A lift by that finger, from whichever event tells it first.
    void Lift(int fingerId);
    static int PrimaryFingerId();

    std::vector<int> heldBy_;  // fingers that sank the key and have not lifted it
};

}  // namespace game
