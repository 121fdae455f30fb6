/*
 * Turns two rollers every frame and swaps, fractures and re-drops the item above them. A choice
 * goes from InitItem to the picker, whose apply callback ends in PlaceModel. isBreak is the latch
 * shared with ItemCrusher: BreakModel sets it and PlaceModel clears it. The fracture passes search
 * the scene afresh, while meshDestroys is filled just for the final drop.
 */
#include "game/toys/NghienMay/CrusherController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/MayEp/MeshDestroy.h"

namespace game {

using namespace engine;

namespace {

MeshCollider* ColliderOf(const MeshDestroy* piece) { return piece->gameObject()->GetComponent<MeshCollider>(); }

}  // namespace

void CrusherController::Start() {
    if (picker) {
        picker->iconRewards = iconRewards;
        picker->onApply = [self = Ref<CrusherController>(this)](int id) {
            if (self) self->PlaceModel(id);
        };
        picker->settings.isChooseAtStart = false;  // what stands in the machine is the scene's
        picker->Begin();                           // hides the unlocked items' locks
    } else {
        Debug::LogWarning("CrusherController: no item picker");
    }
    // No index equals -1, so every frame found turns red.
    TintFrames(-1);
}

void CrusherController::TintFrames(int chosen) {
    for (size_t i = 0; i < iconRewards.size(); ++i) {
        Transform* button = iconRewards[i] ? iconRewards[i]->transform()->parent() : nullptr;
        Transform* frame = button ? button->GetChild(1) : nullptr;
        if (auto* image = frame ? frame->gameObject()->GetComponent<Image>() : nullptr)
            image->color = static_cast<int>(i) == chosen ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1);
    }
}

void CrusherController::Update() {
    // At the default speedRotate of 10 this adds up to 100 per second, whatever the frame rate.
    const float turn = 10 * speedRotate * Time::deltaTime;
    if (posRotateOne) posRotateOne->Rotate(Vector3(-turn, 0, 0));
    if (posRotateTwo) posRotateTwo->Rotate(Vector3(turn, 0, 0));
}

void CrusherController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void CrusherController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void CrusherController::PlaceModel(int id) {
    isBreak = false;
    if (itemSp) Destroy(itemSp.get());
    itemSp = nullptr;
    // Searched before the copy below exists, so the new item is not destroyed with the old pieces.
    // The sweep also removes the item the scene starts with, which itemSp never refers to.
    const std::vector<MeshDestroy*> found = FindObjectsOfType<MeshDestroy>();
    // A sequence still waiting would otherwise go on to fracture the new item.
    StopAllCoroutines();
    for (MeshDestroy* piece : found) Destroy(piece->gameObject());
    meshDestroys.clear();
    for (const auto& model : models)
        if (model) model->SetActive(false);
    // Checked after the clearing, so a bad id, such as 3 with three models, leaves the machine
    // empty.
    if (id < 0 || id >= static_cast<int>(models.size()) || !models[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("CrusherController: no model ", id));
        return;
    }
    const GameObject* model = models[static_cast<size_t>(id)].get();
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    itemSp = copy;
}

void CrusherController::BreakModel(int countBreak, std::vector<std::shared_ptr<AudioClip>> clips) {
    // Set before the first wait, so further contacts cannot start a second sequence.
    isBreak = true;
    StartCoroutine(BreakSequence(countBreak, std::move(clips)));
}

void CrusherController::Breaked() {
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) {
        piece->DestroyMesh();
        Debug::Log("Breaked");
    }
}

// The clips are taken by value because the coroutine outlives the call. With countBreak 2 the
// second pass comes 2 to 4 seconds after the start, and the drop half a second later.
Coroutine CrusherController::BreakSequence(int countBreak, std::vector<std::shared_ptr<AudioClip>> clips) {
    for (int i = 0; i < countBreak; ++i) {
        co_await WaitForSeconds(Random::Range(1.f, 2.f));
        if (clips.empty()) {
            Debug::LogWarning("CrusherController: no crunch sounds");
        } else if (auto* audio = AudioController::Instance()) {
            audio->PlaySfx(clips[static_cast<size_t>(Random::Index(static_cast<int>(clips.size())))], false, 0, false);
        }
        Breaked();
    }
    co_await WaitForSeconds(0.5);
    meshDestroys.clear();
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) {
        meshDestroys.emplace_back(piece);
        if (auto* collider = ColliderOf(piece)) collider->isTrigger = true;  // the pieces fall through everything
    }
    // Drop routine: one piece after another from the spawn point.
    for (size_t i = 0; i < meshDestroys.size(); ++i) {
        MeshDestroy* piece = meshDestroys[i].get();
        // A piece may be destroyed during the waits between drops.
        if (!piece) continue;
        // A world position is stored as a local one, which relies on the piece's parent standing
        // unturned and unscaled at the world origin.
        if (posSpawn) piece->transform()->localPosition = posSpawn->position();
        if (auto* collider = ColliderOf(piece)) collider->isTrigger = false;
        // Cancels the speed gathered while falling as a trigger.
        if (auto* body = piece->gameObject()->GetComponent<Rigidbody>()) body->SetVelocity(kZero3);
        Debug::Log("SetPos");
        co_await WaitForSeconds(timeSpawn);
    }
}

}  // namespace game
