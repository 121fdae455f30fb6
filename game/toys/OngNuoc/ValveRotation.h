#pragma once
// The valve handle: a finger that went down on it turns it at a fixed speed, open while
// the finger is below where it landed, closed while above, between the closed stop (5
// degrees) and the open stop (350). The water's volume follows the angle, a push past a
// stop pulses, and turning inside the range ticks the relax gauge every 5th frame.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ValveRotation : public engine::Component {
public:
    static constexpr float kClosed = 5;
    static constexpr float kOpen = 350;
    static constexpr float kDegreesPerSecond = 400;
    static constexpr int kFramesPerTick = 4;  // a tick when the count passes it

    engine::Vector3 startPos{0, 0, 0};   // where the touch went down, pixels
    engine::Vector3 direction{0, 0, 0};  // where it is now
    engine::Ref<engine::GameObject> audios;
    engine::Ref<engine::GameObject> tut;
    float val = 0;  // the water volume
    bool isMove = false;
    int countAngles = 0;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    void Turn(float& a, const engine::Vector3& at);

    float held_ = -1;
};

}  // namespace game
