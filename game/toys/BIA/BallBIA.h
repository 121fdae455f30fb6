#pragma once
// On every ball of the table, the cue ball included. Clicks on contact once it has
// settled (silent for its first 0.5 s, so a new rack lands quietly); a pocket takes an
// object ball and counts it; any trigger zone sends the cue ball back to its spot.
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class BallBIA : public engine::Component {
public:
    static constexpr const char* kCueTag = "BallCulbe";
    static constexpr const char* kHoleTag = "Hole";
    static constexpr double kSilentSeconds = 0.5;

    engine::Ref<engine::Rigidbody> ballCulbe;
    engine::Ref<engine::Transform> spawer;
    bool isPauseMusic = true;
    // Farther than this from the cue spot a ball has left the table: the cue ball comes
    // back, an object ball counts as gone so the next rack still comes.
    float leaveDistance = 20;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool isCue() const;

private:
    void ResetCue();
    void Pocket();

    bool pocketed_ = false;  // one count per ball, even when two zones catch it in one step
};

}  // namespace game
