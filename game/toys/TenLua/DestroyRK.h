#pragma once
// Removes its object when it touches an object tagged "Point", if allowed to.
#include "engine/Component.h"

namespace game {

class DestroyRK : public engine::Component {
public:
    static constexpr const char* kPointTag = "Point";

    bool isCanDestroy = false;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Touched(engine::GameObject* other);
};

}  // namespace game
