#pragma once
// The balloon pump: holding the pump presses the handle down and swells the balloon,
// faster the longer the press lasts; a full balloon bursts in its own colour, the
// counter goes up and a new balloon of random shape and colour takes its place.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Balloons : public engine::Component {
public:
    static constexpr float kHandleDown = 0.15f, kHandleUp = 0.34f;

    engine::Ref<engine::GameObject> TayCam;  // the pump handle
    engine::Ref<engine::GameObject> kim;     // the gauge needle
    engine::Ref<engine::SkinnedMeshRenderer> meshPompa;
    engine::Ref<engine::SkinnedMeshRenderer> meshPalloncino;
    int numPalloncino = 0;
    float velocitaSalitaPompa = 2;
    float velocitaPressionePompa = 10;
    float durataPompaggio = 0.5f;  // not used
    float velocitaSgonfio = 2;
    float velocitaGonfio = 10;
    float sogliaTempoPompa = 0.1f;
    engine::Ref<engine::ParticleSystem> particelle;
    std::vector<engine::Color> colori;
    std::shared_ptr<engine::AudioClip> suonoPompa, suonoEsplosione;
    engine::Ref<engine::TextMesh> scrittaPunti;
    int pallonciniScoppiati = 0;
    float valorePompa = 0;
    float valorePalloncino = 0;
    bool isPumping = false;  // written, not read
    bool pompaGiu = false;
    float timerPompaGiu = 0;
    engine::Color vecchioColore = engine::Color::Clear(), colore = engine::Color::Clear();

    void Start() override;
    void Update() override;

    // Bound to the pump's press and release.
    void ToccaPompa();
    void LasciaPompa();
    void StaccaPalloncino();

private:
    void ScegliColore();
    int DrawShape() const;
    void MoveHandle(float y, float seconds, const engine::Vector3& needle);
    float Weight() const;
    void SetWeight(float w);

    engine::TweenHandle handleTween_, needleTween_;
};

}  // namespace game
