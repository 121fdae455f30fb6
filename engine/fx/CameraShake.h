#pragma once
// Camera shake on the object it sits on (usually the camera). Each Shake fades
// in, then out, and moves the object by smooth noise: position by magnitude x
// positionInfluence, rotation by magnitude x rotationInfluence degrees;
// roughness is how fast the noise changes. Several shakes add up. Offsets are
// applied in LateUpdate on game time on top of wherever other code puts the
// object, and taken off again when the last shake ends, so the object ends
// where it would be without shaking.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CameraShake : public Component {
  public:
    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
    Vector3 rotationInfluence{1, 1, 1};

    // Returns an id for StopShake.
    int Shake(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // Starts fading one shake (or all, id 0) out over fadeOutTime.
    void StopShake(int id, float fadeOutTime);
    int activeShakes() const { return static_cast<int>(shakes_.size()); }
    Vector3 positionOffset() const { return appliedPos_; }
    Vector3 rotationOffset() const { return appliedRot_; }

    void LateUpdate() override;
    void OnDisable() override;

    // Smooth noise in 0..1 (Perlin), for shakes and anything else that wobbles.
    static float PerlinNoise(float x, float y);

  private:
    struct Instance {
        int id;
        float magnitude, roughness, fadeIn, fadeOut;
        float fade;    // 0..1
        bool sustain;  // still fading in
        float tick;    // noise position
        Vector3 seed;
    };
    void Restore();

    std::vector<Instance> shakes_;
    Vector3 appliedPos_{0, 0, 0};
    Vector3 appliedRot_{0, 0, 0};
    Vector3 basePos_{0, 0, 0};
    Quaternion baseRot_{1, 0, 0, 0};
    Vector3 writtenPos_{0, 0, 0};
    Quaternion writtenRot_{1, 0, 0, 0};
    bool applied_ = false;
    int nextId_ = 0;
};

}  // namespace engine
