#pragma once
// The rocket launcher: each new first touch fires a rocket from the bottom at the
// touch's x along a randomly drawn flight path, unless that path is still busy from a
// launch less than 2 s ago. A rocket follows its path as it lay at launch, turns to face
// its way, and is removed at the end of its 3 s flight.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Touch.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/SplinePath.h"

namespace game {

class SplineRk;

class Rocket : public engine::Component {
public:
    static constexpr float kStartY = -40;
    static constexpr float kFlightSeconds = 3;
    static constexpr double kBusySeconds = 2;  // 2000 ms

    std::vector<std::shared_ptr<engine::Mesh>> meshs;
    std::vector<std::shared_ptr<engine::Texture2D>> texture2Ds;
    engine::Ref<engine::GameObject> rocket;  // template; child 0 is the body
    engine::Touch touch;
    engine::Ref<engine::Camera> cam;
    float posX = 0;
    std::shared_ptr<engine::AudioClip> sound;
    std::vector<engine::Ref<engine::SplinePath>> splines;
    std::vector<engine::Ref<SplineRk>> splineRks;

    void Start() override;
    void Update() override;
    void Launch();

private:
    void RandomLook(engine::GameObject* copy) const;
};

}  // namespace game
