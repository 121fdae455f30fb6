#pragma once
// The paint-ball throw: flick the ball up at the wall, a splash of its colour stays
// where it hits, and a new ball of a random colour comes a second later. A colour
// wheel picks the colour of the ball in hand, one button clears the splashes and
// another swaps the wall's background. Sits on the wall, whose collider the ball hits.
// Runs on under the shell's popups (no pause test).
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/toolkit/SwipeThrow.h"

namespace game {

class PaintThrowController : public engine::Component {
public:
    static constexpr engine::Vector3 kBallSpawn{0, -0.6740605f, -20.34875f};
    static constexpr float kSplashZ = -0.1f;
    static constexpr double kRespawnDelay = 1;        // seconds from a hit to the next ball
    static constexpr double kReopenThrowDelay = 0.5;  // closing the panel blocks throws this long

    // No pause test; the gate counts the first 0.5 s and is never reset; the flag is
    // tested before the touch is read.
    static SwipeThrow::Settings ThrowSettings();
    static engine::Vector3 ThrowVector(float dx, float dis, float force) {
        return force * engine::Vector3(dx, 1.5f * dis, 3000);
    }

    engine::Ref<engine::Camera> cam;  // not read
    SwipeThrow swipe;                 // startPos, direction, dis, isMoved, force, maxForce, timeSpawnBall, timeRate
    engine::Ref<engine::Rigidbody> ball;
    engine::Ref<engine::GameObject> Splash;
    engine::Ref<engine::GameObject> ImgColorRotate;
    engine::Ref<engine::Image> ImgColorSelected;
    std::shared_ptr<engine::Material> colorBall;
    engine::Ref<engine::GameObject> ImgRotate;
    engine::Ref<engine::GameObject> panelSelectColor;
    engine::Ref<engine::GameObject> BtnShowSelectColor;
    engine::Ref<engine::GameObject> Bg;
    engine::Ref<engine::GameObject> BgTrans;
    float rotatespeed = 200;
    float _startingPosition = 0;
    bool isSelectColor = false;
    int countBall = 0;
    int posZSplash = 10;
    std::vector<engine::Ref<engine::GameObject>> splashs;
    bool isShowBg = false;
    std::shared_ptr<engine::AudioClip> audioSwish;
    std::shared_ptr<engine::AudioClip> audioSplash;
    // A ball that misses the wall comes back after this long, so the toy can't get stuck.
    float timeOutMiss = 2;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void SpawnBall();
    void OnClickShowSelectColor();
    void OnClickHideSelectColor();
    void OnClickClearSplash();
    void HideSplash();

    // A hit is waiting for its new ball (further contacts are ignored until then).
    bool respawnPending() const { return respawnCall_ != 0; }

private:
    void UpdateThrow();
    void UpdateColorWheel();
    void Respawn();
    void OnMissTimeOut();
    void CancelCall(int& id);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

    int respawnCall_ = 0;
    int missCall_ = 0;
    int closePanelCall_ = 0;
};

}  // namespace game
