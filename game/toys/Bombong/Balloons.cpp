/*
 * Runs a pump that inflates a balloon until it bursts: press and release set pompaGiu, and Update
 * turns that into pump depth and balloon fill. The fill is a target from 0 to 100 which the drawn
 * blend shape eases towards. At 100 the balloon bursts, the score rises, and a new shape and
 * colour are drawn.
 */
#include "game/toys/Bombong/Balloons.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

namespace {

SoundManager* Sounds() {
    return Singleton<SoundManager>::Instance();
}

}  // namespace

void Balloons::Start() {
    ScegliColore();
    if (!meshPalloncino || !meshPalloncino->sharedMesh || meshPalloncino->sharedMesh->blendShapeCount() == 0)
        engine::Debug::LogWarning("Balloons: the balloon has no shapes to inflate");
    numPalloncino = DrawShape();
}

// With no mesh or no shapes the count is 0; Weight and SetWeight check the index before they use
// it.
int Balloons::DrawShape() const {
    const int shapes = meshPalloncino && meshPalloncino->sharedMesh ? meshPalloncino->sharedMesh->blendShapeCount() : 0;
    return engine::Random::Index(shapes);
}

// The last colour of the list is never drawn; the burst shows the colour that was on.
void Balloons::ScegliColore() {
    if (colori.empty()) {
        engine::Debug::LogWarning("Balloons: no balloon colours");
        return;
    }
    const int n = static_cast<int>(colori.size());
    colore = colori[static_cast<size_t>(engine::Random::RangeExclusive(0, n - 1))];
    if (meshPalloncino)
        if (auto material = meshPalloncino->sharedMaterial()) material->SetColor(colore);
    // vecchioColore still holds the previous balloon's colour here; updating it first would give
    // the particles the new one.
    if (particelle) particelle->main.startColor = engine::MinMaxGradient(vecchioColore);
    vecchioColore = colore;
}

void Balloons::MoveHandle(float y, float seconds, const engine::Vector3& needle) {
    // The last press or release owns the handle: an older tween ending later would undo it.
    handleTween_.Kill();
    needleTween_.Kill();
    if (TayCam) handleTween_ = engine::Tween::LocalMoveY(TayCam->transform(), y, seconds);
    if (kim) needleTween_ = engine::Tween::Rotate(kim->transform(), needle, 0.2f);
}

// The effects belong to the change from up to down, so repeated calls during one hold don't
// restart them.
void Balloons::ToccaPompa() {
    if (!pompaGiu) {
        ShellCalls::SetRelax(1, true, 0.2f);
        if (auto* player = Sounds()) player->Play(suonoPompa, 1, 0.1f, 1, 0, false);
        ShellCalls::Vibrate();
        MoveHandle(kHandleDown, 0.2f, {0, 180, 270});
    }
    pompaGiu = true;
}

void Balloons::LasciaPompa() {
    pompaGiu = false;
    MoveHandle(kHandleUp, 0.5f, {0, 180, 90});
}

float Balloons::Weight() const {
    if (!meshPalloncino || !meshPalloncino->sharedMesh) return 0;
    if (numPalloncino < 0 || numPalloncino >= meshPalloncino->sharedMesh->blendShapeCount()) return 0;
    return meshPalloncino->GetBlendShapeWeight(numPalloncino);
}

void Balloons::SetWeight(float w) {
    if (!meshPalloncino || !meshPalloncino->sharedMesh) return;
    if (numPalloncino < 0 || numPalloncino >= meshPalloncino->sharedMesh->blendShapeCount()) return;
    meshPalloncino->SetBlendShapeWeight(numPalloncino, w);
}

void Balloons::Update() {
    const float dt = engine::Time::deltaTime;
    const float w = Weight();
    // Closes part of the gap each frame, about 17% at 60 frames per second; the clamp stops a
    // frame longer than 0.1 s from overshooting.
    SetWeight(w + (valorePalloncino - w) * engine::Mathf::Clamp01(10 * dt));

    valorePompa += pompaGiu ? dt * velocitaPressionePompa : -dt * velocitaSalitaPompa;
    valorePompa = engine::Mathf::Clamp(valorePompa, 0.f, 100.f);
    timerPompaGiu = pompaGiu ? timerPompaGiu + dt : 0;

    // Air goes in after the hold passes the threshold and before the pump bottoms out. The clamp
    // above makes exactly 100 reachable; from then on the balloon deflates even if still pressed,
    // until a release lets the pump rise.
    if (timerPompaGiu > sogliaTempoPompa && pompaGiu && valorePompa != 100) {
        // The rate grows with the hold: half of velocitaGonfio at 0.5 s, all of it at 1 s.
        valorePalloncino += dt * velocitaGonfio * timerPompaGiu;
        isPumping = true;
    } else {
        valorePalloncino -= dt * velocitaSgonfio;
        isPumping = false;
    }
    valorePalloncino = engine::Mathf::Clamp(valorePalloncino, 0.f, 100.f);
    if (valorePalloncino >= 100) StaccaPalloncino();

    if (meshPompa && meshPompa->sharedMesh && meshPompa->sharedMesh->blendShapeCount() > 0)
        meshPompa->SetBlendShapeWeight(0, valorePompa);
}

void Balloons::StaccaPalloncino() {
    engine::Debug::Log("Gonfiato!");
    if (auto* player = Sounds()) player->Play(suonoEsplosione, 1, 0, 1, 1, false);
    // Must come before DrawShape changes the index, or the old shape would stay inflated on the
    // mesh.
    SetWeight(0);
    // Without this reset Update would burst the next balloon on the following frame.
    valorePalloncino = 0;
    if (particelle) particelle->Play();
    ShellCalls::Vibrate();
    numPalloncino = DrawShape();
    ScegliColore();
    ++pallonciniScoppiati;
    if (scrittaPunti) scrittaPunti->text = std::to_string(pallonciniScoppiati);
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
