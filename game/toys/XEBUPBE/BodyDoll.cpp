/*
 * Polls how far the part is from its anchor and switches its two joints accordingly. Pressing
 * disables the weld, releasing enables it again, and tearing disables both; isCutWire then makes
 * Update and the mouse handlers return early.
 */
#include "game/toys/XEBUPBE/BodyDoll.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/XEBUPBE/DollToyController.h"

namespace game {

using namespace engine;

void BodyDoll::Start() {
    // Replaces the field's default of 2.5, so a value assigned before Start is lost.
    maxDisCut = kTear;
    fixedJoint = gameObject()->GetComponent<FixedJoint2D>();
    springJoint = gameObject()->GetComponent<SpringJoint2D>();
    if (!posCheckCutWire) Debug::LogWarning("BodyDoll: no anchor point");
}

float BodyDoll::Distance() const {
    // Without an anchor the distance reads 0, so the part never stretches or tears.
    return posCheckCutWire ? engine::Distance(posCheckCutWire->position(), transform()->position()) : 0.f;
}

void BodyDoll::Update() {
    if (isCutWire) return;
    const float d = Distance();
    // isPlaySound limits this to one sound per press; OnMouseDown re-arms it.
    if (d >= kStretch && !isPlaySound) {
        if (dollToy) dollToy->PlayClipDrag();
        isPlaySound = true;
    }
    if (d >= maxDisCut) {
        isCutWire = true;
        if (fixedJoint) fixedJoint->SetEnabled(false);
        if (springJoint) springJoint->SetEnabled(false);
        // In the doll scene the wire's renderer sits on this object too, so the wire disappears
        // with the anchor.
        if (posCheckCutWire) posCheckCutWire->gameObject()->SetActive(false);
        if (dollToy) dollToy->PlayOneShot(dollToy->clipCutWire);
        ShellCalls::Vibrate();
    }
}

void BodyDoll::OnMouseDown() {
    if (isCutWire) return;
    if (fixedJoint) fixedJoint->SetEnabled(false);
    isPlaySound = false;
}

// As written: the tear sound plays on a release far out only when no stretch sound has.
void BodyDoll::OnMouseUp() {
    if (isCutWire) return;
    if (fixedJoint) fixedJoint->SetEnabled(true);
    if (Distance() >= kStretch && !isPlaySound && dollToy) dollToy->PlayOneShot(dollToy->clipCutWire);
}

}  // namespace game
