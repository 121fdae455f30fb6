#pragma once
// On each paper ball: the fan's wind while it flies, and what it lands on, by tag: the
// can ("TrashCan") scores; the floor ("PlaneBowling") or another ball ("Ball") ends
// the streak; a hole ("Hole") ends it and swallows the ball.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class PaperBallController : public engine::Component {
public:
    static constexpr const char* kCanTag = "TrashCan";
    static constexpr const char* kFloorTag = "PlaneBowling";
    static constexpr const char* kBallTag = "Ball";
    static constexpr const char* kHoleTag = "Hole";

    bool isFan = false;
    std::shared_ptr<engine::AudioClip> audioQuack;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Drop();
};

}  // namespace game
