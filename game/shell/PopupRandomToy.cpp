#include "game/shell/PopupRandomToy.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"

namespace game {

void PopupRandomToy::Init() {
    auto* remote = FirebaseController::Instance();
    auto* home = HovantaController::Instance();
    if (!remote || !home) return;
    if (remote->toyDatas.empty()) {
        engine::Debug::LogWarning("PopupRandomToy: the catalogue is empty, nothing to offer");
        return;
    }
    nameToy = remote->toyDatas[engine::Random::Index(static_cast<int>(remote->toyDatas.size()))].id;
    for (auto& sprite : home->iconToys) {
        if (!sprite || sprite->name != nameToy) continue;
        if (auto* icon = iconGame.get()) {
            icon->sprite = sprite;
            icon->SetNativeSize();
            icon->transform()->localScale = {0.5f, 0.5f, 0.5f};
            engine::Tween::Scale(icon->transform(), 1.f, 0.4f);
        }
        break;
    }
    if (auto* root = popup.get()) root->SetActive(true);
}

void PopupRandomToy::OnClickPlayGame() {
    std::string id = nameToy;
    for (auto& ch : id) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (auto* controller = Controller::Instance()) controller->CreaScena(id);
    if (auto* root = popup.get()) root->SetActive(false);
}

}  // namespace game
