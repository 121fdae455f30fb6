/*
 * Update sets the scale and the dissolve level, then tests this frame's touches against the
 * bubble's own collider. A hit runs Pop, which gives the feedback and starts the tween in
 * Scompari; the tween writes treshold, Update passes it to the renderer, and the tween's end calls
 * Scomparsa to bring the bubble back. The collider stays off from the pop until then.
 */
#include "game/toys/BongBong/Bubble.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void Bubble::Awake() {
    _renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    animator = gameObject()->GetComponent<engine::Animator>();
}

void Bubble::Start() {
    col = gameObject()->GetComponent<engine::Collider2D>();
    scalaIniziale = transform()->localScale;
}

void Bubble::Update() {
    if (ShellCalls::IsGamePause()) return;
    // The sine is divided by 10, so the scale runs from 0.9 to 1.1 times scalaIniziale. Working
    // from the stored scale and not the current one keeps the factor from compounding frame after
    // frame.
    const float breath = 1 + std::sin(static_cast<float>(engine::Time::time) * velocitaAnimazione) / 10;
    transform()->localScale = scalaIniziale * breath;
    if (_renderer) {
        // The block is read before it is written so that other values set on the renderer survive.
        _renderer->GetPropertyBlock(_propBlock);
        _propBlock.SetFloat(kLevel, treshold);
        _renderer->SetPropertyBlock(_propBlock);
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved) continue;
        const engine::Vector3 w = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
        // OverlapPoint gives back a single collider, so one touch on overlapping bubbles pops just
        // one of them.
        engine::Collider2D* hit = engine::Physics2D::OverlapPoint({w.x, w.y});
        if (hit && col && hit == col.get()) Pop();
    }
}

void Bubble::Pop() {
    if (!suoni.empty()) {
        if (auto* player = Singleton<SoundManager>::Instance())
            player->Play(suoni[engine::Random::Index(static_cast<int>(suoni.size()))], 1, 0.1f, 1, 0, false);
    } else {
        engine::Debug::LogWarning("Bubble: no pop sounds");
    }
    ShellCalls::SetRelax(1, true, 0.2f);
    Scompari();
    ShellCalls::Vibrate();
    if (animator) animator->Play(kPopState);
}

void Bubble::Scompari() {
    if (col) col->SetEnabled(false);  // so it cannot pop twice
    dissolve_.Kill();
    engine::Ref<Bubble> self(this);
    dissolve_ = engine::Tween::Float(0, 1, tempoAnimazione,
                                     [self](float v) {
                                         if (self) self->treshold = v;
                                     })
                    .SetEase(engine::Ease::OutCirc)
                    .SetTarget(this)
                    .OnComplete([self] {
                        if (self) self->Scomparsa();
                    });
}

void Bubble::Scomparsa() {
    // The bubble is moved while its collider is still off, then made touchable and solid again.
    transform()->SetPosition({engine::Random::Range(-kRespawnHalfWidth, kRespawnHalfWidth), kRespawnY, 0});
    if (col) col->SetEnabled(true);
    treshold = 0;
}

}  // namespace game
