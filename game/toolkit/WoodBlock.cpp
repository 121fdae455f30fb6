/*
 * Collision callbacks feed Update through slideTime: OnCollisionStay2D adds to it while the block
 * slides, enter and exit clear it, and Update plays the slide sound once it passes the threshold.
 * Hard knocks are handled at once in OnCollisionEnter2D, which may also start the item offer
 * through TickOffer.
 */
#include "game/toolkit/WoodBlock.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Log.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

namespace {
constexpr float kVolume = 1;
constexpr float kStillSpin = 1;  // degrees per second
constexpr float kSlideSpeed = 1;
}  // namespace

void WoodBlock::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, 0, kVolume, 0, false);
}

void WoodBlock::Update() {
    // The offset is added in world space, so the follower does not swing round as the block turns.
    // While the body sleeps, the follower keeps its last position.
    if (trans && parent && rigid && rigid->IsAwake())
        trans->SetPosition(parent->position() + Vector3(0, distanza, 0.2f));
    if (slideTime > sogliaSlide) {
        if (suonoSlide) PlaySound(suonoSlide);
        // Cleared even with no clip set, so a continuing slide must build up the full time again
        // before the next sound.
        slideTime = 0;
    }
}

void WoodBlock::OnCollisionEnter2D(const Collision2D& collision) {
    if (Magnitude(collision.relativeVelocity) > sogliaRumore) {
        // The offer and the relax gauge depend on the knock clip being set, not just on their
        // flags. The wall pulse below needs only the hard hit.
        if (suonoCubetto) {
            PlaySound(suonoCubetto);
            if (isOffer) TickOffer();
            if (isRelax) ShellCalls::SetRelax(1, true, 0.2f);
        }
        GameObject* other = collision.gameObject();
        if (other && other->CompareTag(kWallTag)) ShellCalls::Vibrate();
    }
    slideTime = 0;
}

void WoodBlock::TickOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    if (!elastic) {
        Debug::LogWarning("WoodBlock: no style picker for the offer");
        return;
    }
    // The callbacks capture Refs and test them when run, so a block or picker destroyed in the
    // meantime is skipped.
    Ref<WoodBlock> self(this);
    Ref<ItemPicker> picker = elastic;
    offer->CheckModelOfferBuyCount(
        picker->iconRewards,
        [self] {
            if (self && self->rigid) self->rigid->SetVelocity({1, 1});
        },
        [picker](int index) {
            if (picker) picker->Apply(index);
        });
}

void WoodBlock::OnCollisionStay2D(const Collision2D&) {
    Rigidbody2D* body = rigid.get();
    if (!body) return;
    // Fast movement with almost no spin counts as sliding. When the block rolls or slows while
    // still touching, the time is paused, not cleared.
    if (std::abs(body->angularVelocity()) < kStillSpin && Magnitude(body->velocity()) > kSlideSpeed)
        slideTime += Time::fixedDeltaTime;
}

void WoodBlock::OnCollisionExit2D(const Collision2D&) {
    slideTime = 0;
}

}  // namespace game
