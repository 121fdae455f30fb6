#include "game/shell/FeatureBannerControl.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutRebuilder.h"

namespace game {

using engine::Debug;

namespace {
const engine::Vector3 kLitDot{2, 2, 1};
}

bool FeatureBannerControl::CheckScene() const {
    if (bannerPfs.empty()) {
        Debug::LogError("FeatureBannerControl: no cards");
        return false;
    }
    if (nodes.size() != bannerPfs.size()) {
        Debug::LogErrorf("FeatureBannerControl: ", nodes.size(), " dots for ", bannerPfs.size(), " cards");
        return false;
    }
    if (posMoves.size() != 3 || !content) {
        Debug::LogError("FeatureBannerControl: the three positions or the content are missing");
        return false;
    }
    return true;
}

int FeatureBannerControl::Wrap(int index) const {
    const int n = static_cast<int>(bannerPfs.size());
    return ((index % n) + n) % n;
}

void FeatureBannerControl::Init() {
    if (!CheckScene()) return;
    isInit = true;
    isNotMove = false;
    // Built once: a second Init (a reconnect) keeps the card on show.
    if (!bnM) bnM = SpawnCard(idBannerSpawn, kCentre);
    LightDot();
}

engine::Image* FeatureBannerControl::SpawnCard(int templateIndex, int position) {
    obSp = bannerPfs[templateIndex];
    if (!obSp || !posMoves[position]) return nullptr;
    auto* copy = engine::Instantiate(obSp->gameObject(), content->transform());
    if (!copy) return nullptr;
    copy->transform()->localScale = {1, 1, 1};
    copy->transform()->SetPosition(posMoves[position]->position());
    copy->SetActive(true);
    return copy->GetComponent<engine::Image>();
}

void FeatureBannerControl::LightDot() {
    for (auto& node : nodes) {
        if (!node) continue;
        engine::Tween::KillTweensOf(node->transform());
        node->transform()->localScale = {1, 1, 1};
    }
    if (auto& dot = nodes[indexNode]) engine::Tween::Scale(dot->transform(), kLitDot, timeDuaMove);
}

void FeatureBannerControl::Update() {
    if (!isInit) return;
    if (layoutGroup) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layoutGroup->rectTransform());
    timeSwipe += engine::Time::deltaTime;
    if (timeSwipe >= timeRateSwipe && !isNotMove) {
        SwitchRight();
        timeSwipe = 0;
    }
}

void FeatureBannerControl::SwitchRight() {
    if (!ScrollEnabled()) return;
    countNativeLeft = 0;
    countNativeRight += 1;
    MoveBanner(kLeft, kRight, 1);
}

void FeatureBannerControl::SwitchLeft() {
    if (!ScrollEnabled()) return;
    countNativeLeft += 1;
    countNativeRight = 0;
    MoveBanner(kRight, kLeft, -1);
}

void FeatureBannerControl::MoveBanner(int endSlot, int spawnIndex, int countM) {
    if (!isInit || !CheckScene()) return;
    if (scroll) scroll->SetEnabled(false);
    endIndex = endSlot;
    Debug::Log("Feature Move");
    timeSwipe = 0;
    indexNode = Wrap(indexNode + countM);

    if (bnM && posMoves[endIndex]) {
        engine::Ref<engine::GameObject> outgoing = bnM->gameObject();
        b1 = engine::Tween::Move(bnM->transform(), posMoves[endIndex]->position(), timeDuaMove).OnComplete([outgoing] {
            Debug::Log("Feature bnM");
            engine::Destroy(outgoing);
        });
    }

    idBannerSpawn = Wrap(idBannerSpawn + countM);
    timeDelaySwipe = 0.2f;
    bn = SpawnCard(idBannerSpawn, spawnIndex);
    if (bn && posMoves[kCentre]) {
        b2 = engine::Tween::Move(bn->transform(), posMoves[kCentre]->position(), timeDuaMove)
                 .OnComplete([self = engine::Ref<FeatureBannerControl>(this)] {
                     Debug::Log("Feature bnM");
                     if (self) self->StartCoroutine(self->SetScroll());
                 });
    }
    bnM = bn;

    engine::Tween::AnchorPosX(content.get(), 0, timeDuaMove);
    LightDot();
}

engine::Coroutine FeatureBannerControl::SetScroll() {
    timeSwipe = 0;
    Debug::Log("Feature Start Set");
    co_await engine::WaitForSeconds(timeDelaySwipe);
    timeSwipe = 0;
    if (scroll) scroll->SetEnabled(true);
    Debug::Log("Feature End Set");
}

void FeatureBannerControl::SetDisable(bool isSet) {
    isNotMove = isSet;
    timeSwipe = 0;
}

void FeatureBannerControl::SetTimeSwipe() {
    timeSwipe = 0;
}

void FeatureBannerControl::OnEnable() {
    timeSwipe = 0;
    // Also frees dragging when a step's routine was cut short by hiding the carousel.
    if (scroll) scroll->SetEnabled(true);
}

void FeatureBannerControl::OnDisable() {
    timeSwipe = 0;
}

}  // namespace game
