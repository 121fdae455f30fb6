/*
 * Runs the glass through a repeating cycle. InitC sets the full state and opens the tap box; a tap
 * drops a tablet and closes it; the tablet opens a relax window and later shows the drink button;
 * DrinkWater empties the glass and ends in DrinkDone, which calls InitC again. Update copies the
 * marker's height to the water sprite, so the drain needs to move only the marker.
 */
#include "game/toys/CSui/SpwanC.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Switches the collider and not the object, so Update and the coroutines keep running while taps
// are off.
void SetTapOpen(engine::GameObject* go, bool on) {
    if (auto* box = go->GetComponent<engine::Collider2D>()) box->SetEnabled(on);
}

}  // namespace

void SpwanC::Start() {
    InitC();
}

void SpwanC::InitC() {
    // Without a clip the present value stays, 1 second by default.
    timeDrink = drinkClip ? drinkClip->length : timeDrink;
    Show(btnDrink, false);
    isDrink = false;
    timeW = waterY;
    if (water)
        if (auto* sprite = water->GetComponent<engine::SpriteRenderer>()) {
            sprite->color = engine::Color::White();
            sprite->size = {kWaterWidth, waterY};
        }
    if (valueYWater) valueYWater->transform()->SetPosition({0, waterY, 0});
    SetTapOpen(gameObject(), true);
    if (faceWater && posStartFace) {
        // The position is taken in world space but the scale is local, so the surface and its
        // poses need parents of equal scale; here they share the root.
        faceWater->transform()->SetPosition(posStartFace->transform()->position());
        faceWater->transform()->localScale = posStartFace->transform()->localScale;
    }
    Show(Tut, true);
}

void SpwanC::Update() {
    if (valueYWater) SetWaterHeight(valueYWater->transform()->position().y);
    if (!isRelax) return;
    timeCountRelax += engine::Time::deltaTime;
    if (timeCountRelax >= timeRelax) {
        // Any excess is dropped: 0.95 plus a frame of 0.1 ticks at 1.05 and starts again from 0. A
        // part second left when a window closes counts towards the next one.
        timeCountRelax = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

void SpwanC::SetWaterHeight(float height) {
    if (!water) return;
    if (auto* sprite = water->GetComponent<engine::SpriteRenderer>()) sprite->size = {kWaterWidth, height};
}

void SpwanC::StartRelax(float seconds) {
    StartCoroutine(IERelax(seconds));
}

// When two windows overlap, the first to end turns the ticks off for both.
engine::Coroutine SpwanC::IERelax(float seconds) {
    isRelax = true;
    co_await engine::WaitForSeconds(seconds);
    isRelax = false;
}

void SpwanC::OnMouseDown() {
    if (ShellCalls::IsGamePause()) return;
    if (!c) {
        engine::Debug::LogError("SpwanC: no tablet to drop");
        return;
    }
    Show(Tut, false);
    engine::Transform* self = transform();
    // The half turn makes the tablet's bubbles stream upwards.
    auto* tablet = engine::Instantiate(c.get(), self->position(), self->rotation() * engine::Euler({0, 0, 180}), self);
    tablet->SetActive(true);
    SetTapOpen(gameObject(), false);
}

// The surface's move, the marker's move and the surface's scale run linearly over the same
// timeDrink. Surface and marker both fall 4.1, so they stay level: halfway the height is 2.05 and
// the surface is at -3.2 + 2.05 = -1.15.
void SpwanC::DrinkWater() {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(drinkClip, false, 0, false);
    StartRelax(drinkClip ? drinkClip->length : 0);
    if (faceWater && posEndFace) {
        surfaceMove_ = engine::Tween::Move(faceWater->transform(), posEndFace->transform()->position(), timeDrink)
                           .SetEase(engine::Ease::Linear);
    }
    if (valueYWater)
        levelMove_ = engine::Tween::Move(valueYWater->transform(), {0, 0, 0}, timeDrink).SetEase(engine::Ease::Linear);
    isDrink = true;
    // Hidden at once, so a second press can't start another drink over this one.
    Show(btnDrink, false);
    // The refill waits for the surface's scale, as the drink's end; without a surface it
    // follows the water's fall instead, so the glass always comes back.
    engine::Ref<SpwanC> self(this);
    auto done = [self] {
        if (self) self->DrinkDone();
    };
    if (faceWater && posEndFace)
        surfaceScale_ = engine::Tween::Scale(faceWater->transform(), posEndFace->transform()->localScale, timeDrink)
                            .SetEase(engine::Ease::Linear)
                            .OnComplete(done);
    else
        engine::Tween::DelayedCall(this, timeDrink, done, false);
}

void SpwanC::DrinkDone() {
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
    InitC();
}

}  // namespace game
