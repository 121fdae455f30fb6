/*
 * Draws a random toy from the remote catalogue and opens a popup that can start it. Init goes on
 * only while the home screen is up and idle, and it draws only from toys the registry knows. The
 * drawn id stays in nameToy, which the play button turns to upper case and passes to Controller,
 * so Init has to run first.
 */
#include "game/shell/PopupRandomToy.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toys/ToyRegistry.h"

namespace game {

namespace {

std::string Upper(std::string id) {
    // toupper is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (auto& ch : id) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return id;
}

// Up and idle: no toy running or on its way, no fake loading screen.
bool HomeScreenUp(const HovantaController& home) {
    auto* controller = Controller::Instance();
    if (home.nameToySelect != "MENU" || !controller || controller->scenaAttiva) return false;
    // A menu that isn't set doesn't block the offer, nor does an unset loading canvas below; a
    // missing Controller does.
    if (controller->menu && !controller->menu->activeInHierarchy()) return false;
    auto* loading = controller->fakeLoadingCanvas.get();
    return !(loading && loading->gameObject()->activeInHierarchy());
}

}  // namespace

void PopupRandomToy::Init() {
    auto* remote = FirebaseController::Instance();
    auto* home = HovantaController::Instance();
    if (!remote || !home) return;
    if (!HomeScreenUp(*home)) {
        engine::Debug::Log("PopupRandomToy: not at the home screen, nothing to offer");
        return;
    }
    // Only toys this build can open (as the play button opens them, in upper case).
    std::vector<std::string> playable;
    // Upper case serves only the registry lookup. The id is kept as the catalogue spells it,
    // because the icon search below compares it exactly with the sprite names.
    for (const ToyData& toy : remote->toyDatas)
        if (ToyRegistry::Has(Upper(toy.id))) playable.push_back(toy.id);
    if (playable.empty()) {
        engine::Debug::LogWarning(remote->toyDatas.empty()
                                      ? "PopupRandomToy: the catalogue is empty, nothing to offer"
                                      : "PopupRandomToy: no toy of the catalogue opens in this build, nothing to offer");
        return;
    }
    nameToy = playable[engine::Random::Index(static_cast<int>(playable.size()))];
    // When no sprite has this name, the icon keeps its last picture and the popup still opens.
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
    const std::string id = Upper(nameToy);
    if (auto* controller = Controller::Instance()) controller->CreaScena(id);
    if (auto* root = popup.get()) root->SetActive(false);
}

}  // namespace game
