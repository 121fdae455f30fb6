#pragma once
// The fizzy tablet's controller, on the tap box over the glass: a tap drops one tablet
// (the box is off until the next refill), the water's height follows a marker, relax
// ticks come once a second while a fizz or drink window is open, and drinking empties
// the glass, ticks the continue quota and refills it.
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class SpwanC : public engine::Component {
public:
    static constexpr float kWaterWidth = 2.72f;

    engine::Ref<engine::GameObject> c;             // the tablet template
    engine::Ref<engine::GameObject> Tut;           // the hint
    engine::Ref<engine::GameObject> water;         // the water sprite, drawn at an explicit size
    engine::Ref<engine::GameObject> faceWater;     // the water surface
    engine::Ref<engine::GameObject> posEndFace;    // the surface's pose when empty
    engine::Ref<engine::GameObject> posStartFace;  // ... and when full
    engine::Ref<engine::GameObject> valueYWater;   // its world y is the water's height
    engine::Ref<engine::GameObject> btnDrink;
    float timeDrink = 1;  // seconds of drinking: the drinking clip's length from each refill
    float waterY = 4.1f;  // the full water height
    float timeW = 0;      // copy of waterY (not read)
    bool isDrink = true;  // drinking has been started (not read)
    std::shared_ptr<engine::AudioClip> drinkClip;
    float timeCountRelax = 0;  // seconds since the last timed relax tick
    float timeRelax = 1;       // seconds between timed relax ticks
    bool isRelax = false;      // timed relax ticks are on

    void Start() override;
    void Update() override;
    void OnMouseDown() override;

    // The refill.
    void InitC();
    // Opens the timed relax window for that many seconds (windows share the one flag).
    void StartRelax(float seconds);
    // Bound to the drink button.
    void DrinkWater();

private:
    engine::Coroutine IERelax(float seconds);
    void SetWaterHeight(float height);
    void DrinkDone();

    engine::TweenHandle surfaceMove_, levelMove_, surfaceScale_;
};

}  // namespace game
