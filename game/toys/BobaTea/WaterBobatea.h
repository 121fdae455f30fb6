#pragma once
// The tea on its pivot (child 0 is the tea body): drunk down while the straw's tip is in
// it, until it is empty.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class BobaTeaController;

class WaterBobatea : public engine::Component {
public:
    static constexpr const char* kStrawTipTag = "Point";
    static constexpr float kEmptyY = -1.5f;

    engine::Ref<BobaTeaController> bobaTeaController;
    bool isDrink = false;
    engine::Ref<engine::AudioSource> audioDrink;
    float speed = 1;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void FixedUpdate() override;
};

}  // namespace game
