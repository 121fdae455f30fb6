/*
 * Replaces the knife and the soap bar with new copies of their templates at each turn, and gives
 * the copied knife its link to the copied bar.
 */
#include "game/toys/CatSoap/CutSoapController.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/shell/HovantaController.h"
#include "game/toys/CatSoap/KnifeSoapController.h"
#include "game/toys/CatSoap/SoapBar.h"

namespace game {

using namespace engine;

void CutSoapController::OnEnable() {
    // The flag marks the first turn, so that enabling the toy does not run the popup check.
    ResetGame(true);
}

void CutSoapController::ResetGame(bool isInit) {
    for (const auto& obj : objAddDeletes)
        if (obj) Destroy(obj.get());
    objAddDeletes.clear();

    // The order matters: the knife must land at index 0 and the bar at 1. A missing template
    // leaves fewer entries, and the size test below then skips the link.
    for (const auto& original : {Knife, Soap}) {
        if (!original) {
            Debug::LogWarning("CutSoapController: a template is missing");
            continue;
        }
        GameObject* copy =
            Instantiate(original.get(), original->transform()->position(), original->transform()->rotation());
        copy->SetActive(true);
        copy->transform()->SetParent(transform(), true);
        objAddDeletes.emplace_back(copy);
    }

    // The knife makes the bar's cubes solid as its blade nears them.
    if (objAddDeletes.size() == 2) {
        auto* knife = objAddDeletes[0]->GetComponent<KnifeSoapController>();
        auto* bar = objAddDeletes[1]->GetComponent<SoapBar>();
        if (knife && bar)
            knife->bar = bar;
        else
            Debug::LogWarning("CutSoapController: the knife or the bar is missing");
    }

    if (!isInit)
        if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
