#include "game/toys/MayEp/CompressorController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SlidingPanel.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/MayEp/ItemCompressor.h"
#include "game/toys/MayEp/PauseCompressor.h"

namespace game {

using namespace engine;

void CompressorController::Start() {
    QualitySettings::SetQualityLevel(0, true);
    OnOffScroll(true);
    if (picker) {
        picker->iconRewards = iconRewards;
        picker->onApply = [self = Ref<CompressorController>(this)](int id) {
            if (!self) return;
            self->idItem = id;
            self->InitGame();
        };
        picker->Begin();  // hides the unlocked items' locks, then item 0
    } else {
        Debug::LogWarning("CompressorController: no item picker");
    }
    timeDropSave = timeDrop;
}

void CompressorController::OnOffScroll(bool isInit) {
    isOn = SlidingPanel::Strip(Scroll.get(), {valueScrollX, valueScrollY}, {valueScrollXHide, valueScrollYHide},
                               kScrollSeconds, isOn, isInit);
}

bool CompressorController::Compressing() const {
    return pauseCompressor && pauseCompressor->isCompress;
}

void CompressorController::InitItem(int id) {
    if (Compressing()) return;
    if (picker) picker->Choose(id);
}

void CompressorController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void CompressorController::InitGame() {
    if (Compressing()) return;
    if (itemSp) Destroy(itemSp.get());
    itemSp = nullptr;
    if (idItem < 0 || idItem >= static_cast<int>(itemCompressors.size()) ||
        !itemCompressors[static_cast<size_t>(idItem)]) {
        Debug::LogWarning(Cat("CompressorController: no item ", idItem));
        return;
    }
    const GameObject* model = itemCompressors[static_cast<size_t>(idItem)]->gameObject();
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(true);
    itemSp = copy;
}

void CompressorController::OnStart() {
    ShellCalls::SetRelax(1, true, 0.2f);
    isStart = true;
    if (audioSource) {
        audioSource->clip = holdClip;
        audioSource->Play();
    }
}

void CompressorController::OnEnd() {
    ShellCalls::SetRelax(1, true, 0.2f);
    if (audioSource) audioSource->Pause();
    isStart = false;
    isStop = false;
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(pressUpClip, 1, 0, 1, 1, false);
    timeDrop = timeDropSave;
}

void CompressorController::FixedUpdate() {
    if (isStop) {
        Shake();
    } else if (epTran) {
        Transform* target = (isStart ? posEnd : posStart).get();
        if (!isStart) timeDrop = kReturnSpeed;
        if (target) {
            Transform* head = epTran->transform();
            head->SetPosition(MoveTowards(head->position(), target->position(), timeDrop * Time::fixedDeltaTime));
        }
    }
    if (audioSource && audioSource->isPlaying()) ShellCalls::SetRelax(0, true, 0.2f);
}

void CompressorController::Shake() {
    if (cameraShake) cameraShake->Shake(0.1f, 0.1f, 0.1f, 0.1f);
    if (isVibrate) return;
    isVibrate = true;
    ShellCalls::Vibrate();
    Tween::DelayedCall(this, 0.1f, [self = Ref<CompressorController>(this)] {
        if (self) self->isVibrate = false;
    });
}

void CompressorController::CompleteBreak() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<CompressorController> self(this);
    offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int id) {
        if (self) self->OnEarned(id);
    });
}

}  // namespace game
