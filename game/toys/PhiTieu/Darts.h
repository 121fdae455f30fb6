#pragma once
// Darts: the player touches the dart and flicks it upwards within half a second; the
// flick's length and sideways run pick the aim point on the board and the dart flies
// there. The hit scores by the standard board (sectors, bull, treble and double rings)
// and shows that throw's points; a second later the dart is back in the hand and the
// continue quota counts one play. Honours the shell's pause.
//
// The touch points are turned into world points at the camera's own z as depth; the
// camera stands at negative z, so the points come out mirrored through it: a flick
// up the screen runs down in world y, which is what throws.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UIText.h"

namespace game {

class Darts : public engine::Component {
public:
    static constexpr float kBoardZ = -0.47f;
    static constexpr float kMaxTouchSeconds = 0.5f;
    static constexpr float kRayLength = 100;

    float velocity = 0;
    engine::Ref<engine::GameObject> darts;
    engine::Ref<engine::Transform> target;
    engine::AnimationCurve curveY;
    engine::Ref<engine::GameObject> feather;
    engine::Ref<engine::Transform> center;  // read by nothing
    engine::Ref<engine::Transform> left, right, top, down;
    engine::Vector3 posInit{0, 0, 0};
    engine::Quaternion rotateInit{1, 0, 0, 0};
    engine::Vector3 touchInit{0, 0, 0};
    engine::Vector3 postouchFinal{0, 0, 0};
    engine::Vector2 delta{0, 0};
    bool inputDown = false, inputTop = false, inputOn = false;
    engine::Vector3 inputPosition{0, 0, 0};
    engine::Ref<engine::Camera> teleCamera;
    int layerMask = 0;
    float timeTouch = 0;
    bool emotion = false;
    bool isLaunching = false;
    std::shared_ptr<engine::AudioClip> clap, launch, stranded;
    engine::Ref<engine::TrailRenderer> trail;
    int score = 0;
    engine::Ref<engine::UIText> txtScore;
    engine::Ref<engine::Transform> posCenter;
    float angle = 0;
    float dis1 = 0.1f, dis2 = 0.22f, dis3 = 1.12f, dis4 = 1.29f, dis5 = 1.87f, dis6 = 2.03f;
    float distance = 0;
    bool isMove = false;

    void Start() override;
    void Update() override;

    // The hit step: scores the target's point on the board.
    void Hit();
    // Points of a hit this far from the bull's centre at this angle (degrees, -180..180);
    // an angle on a sector boundary keeps the last sector's value.
    int ScoreFor(float hitDistance, float hitAngle);

private:
    engine::Coroutine Throw();
    engine::Coroutine ResetDart();
    engine::Vector3 WorldAtZeroZ(const engine::Vector3& screen) const;
    // The sector's value by angle, or -1 on a boundary.
    static int SectorOf(float hitAngle);

    int sector_ = 0;  // the last sector hit, for a throw on a boundary
};

}  // namespace game
