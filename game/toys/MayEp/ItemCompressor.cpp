#include "game/toys/MayEp/ItemCompressor.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/MayEp/CompressorController.h"
#include "game/toys/MayEp/MeshDestroy.h"

namespace game {

using namespace engine;

namespace {

void PlaySound(const std::shared_ptr<AudioClip>& clip, int channel) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, 0, 1, channel, false);
}

WaitRequest WaitMs(int ms) { return WaitForSecondsRealtime(ms / 1000.0); }

bool IsWall(const Collider* other) { return other && other->gameObject()->CompareTag("Wall"); }

}  // namespace

void ItemCompressor::Start() {
    itemScale = transform()->localScale;
    for (const auto& body : bodys)
        if (body) bodyRigids.emplace_back(body->GetComponent<Rigidbody>());
}

bool ItemCompressor::PressHeld() const { return compressor && compressor->isStart; }

void ItemCompressor::ScaleTo(const Vector3& to, float seconds) {
    tweenScale = Tween::Scale(transform(), to, seconds);
    hasTweenScale = true;
}

void ItemCompressor::Update() {
    if (PressHeld() || !isScaleY || isMeshBreak) return;
    ScaleTo(kOne3, timeTweenScale - 0.2f);
}

void ItemCompressor::OnTriggerEnter(Collider* other) {
    if (!IsWall(other) || !PressHeld() || isBoom) return;
    StartCoroutine(HitSequence());
    if (isScaleY && !isMeshBreak) ScaleTo({1, 0.6f, 1}, timeTweenScale);
}

void ItemCompressor::OnTriggerExit(Collider* other) {
    if (IsWall(other) && isScaleY && !isMeshBreak) tweenScale.Kill();
}

Vector3 ItemCompressor::GetPosRand() {
    const float x = Random::Range(-3.f, 3.f);
    const float y = Random::Range(1.f, 3.f);
    const float z = Random::Range(-2.f, 0.f);
    return {x, y, z};
}

void ItemCompressor::Release(Rigidbody* body) {
    if (!body) return;
    body->useGravity = true;
    if (auto* collider = body->gameObject()->GetComponent<MeshCollider>()) collider->isTrigger = false;
    body->AddForce(GetPosRand(), ForceMode::Impulse);
}

void ItemCompressor::RestoreScale() {
    if (!hasTweenScale) return;
    tweenScale.Kill();
    transform()->localScale = itemScale;
}

std::vector<Ref<MeshDestroy>> ItemCompressor::FoundMeshes() {
    std::vector<Ref<MeshDestroy>> out;
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) out.emplace_back(piece);
    return out;
}

void ItemCompressor::DestroyAllMeshes() {
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) piece->DestroyMesh();
}

Coroutine ItemCompressor::HitSequence() {
    if (!compressor) co_return;
    if (!isScaleY) {
        compressor->isStop = true;
        PlaySound(compressor->downClip, 2);
        ShellCalls::SetRelax(1, true, 0.2f);
    }

    // Drop step: a halted head first knocks loose pieces off.
    if (countDrop == 1) {
        compressor->timeDrop = timeDropEp;
        if (timeDelayBoom > 0) co_await WaitMs(timeDelayBoom);
        if (!compressor || !compressor->isStop) co_return;
        countDrop = 0;
        if (particle) particle->Play();
        if (isMeshBreak) {
            DestroyAllMeshes();
        } else {
            const size_t n = std::min<size_t>(kDropBodies, bodyRigids.size());
            for (size_t i = 0; i < n; ++i) Release(bodyRigids[i].get());
        }
        PlaySound(oneBreakClip, 0);
        ShellCalls::SetRelax(1, true, 0.2f);
    }
    if (countDrop != 0) co_return;

    if (isScaleY) {
        compressor->timeDrop = timeDropEp;
        if (timeDelayOneShoot > 0) co_await WaitMs(timeDelayOneShoot);
    } else if (timeDelayBoom > 0) {
        co_await WaitMs(timeDelayBoom);
    }
    if (!compressor) co_return;
    if (!PressHeld()) {
        ScaleTo(itemScale, timeTweenScale);
        co_return;
    }

    // Burst.
    isBoom = true;
    compressor->isStop = false;
    compressor->timeDrop = compressor->timeDropSave;
    if (particleBoom) particleBoom->Play();
    if (isMeshBreak) {
        PlaySound(breakClip, 0);
        compressor->CompleteBreak();
        ShellCalls::SetRelax(1, true, 0.2f);
        RestoreScale();
        std::vector<Ref<MeshDestroy>> found = FoundMeshes();
        for (int pass = 0; pass < countBreak; ++pass) {
            for (const auto& piece : found)
                if (piece) piece->DestroyMesh();
            co_await WaitMs(5);
            found = FoundMeshes();
            co_await WaitMs(10);
        }
    } else {
        for (const auto& body : bodyRigids) Release(body.get());
        RestoreScale();
        PlaySound(breakClip, 0);
        if (compressor) compressor->CompleteBreak();
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

}  // namespace game
