#include "game/toys/BongChun/ElasticBallController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace game {

using namespace engine;

void ElasticBallController::Start() {
    if (!picker) {
        Debug::LogWarning("ElasticBallController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<ElasticBallController>(this)](int id) {
        if (self) self->ShowBall(id);
    };
    picker->Begin();  // hides the unlocked styles' locks, then style 0
}

void ElasticBallController::OnClickChooseItem(int id) {
    if (picker) picker->Choose(id);
}

void ElasticBallController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void ElasticBallController::ShowBall(int id) {
    if (id < 0 || id >= static_cast<int>(items.size()) || !items[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("ElasticBallController: no ball ", id));
        return;
    }
    if (itemSp) Destroy(itemSp.get());
    for (const auto& item : items)
        if (item) item->SetActive(false);
    const GameObject* model = items[static_cast<size_t>(id)].get();
    // A fresh copy at the template's pose: the old ball's squash and speed are not carried over.
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    itemSp = copy;
}

}  // namespace game
