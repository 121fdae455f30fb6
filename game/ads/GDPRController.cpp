// stub: the ads layer completes this class
#include "game/ads/GDPRController.h"

#include "engine/Log.h"
#include "engine/ui/UIText.h"
#include "game/shell/HovantaController.h"

namespace game {

void GDPRController::ShowUMP(std::function<void()> callBack) {
    engine::Debug::Log("UMP start");
    auto* home = HovantaController::Instance();
    if (!home) return;
    if (auto* status = home->txtLoadingStates.get()) status->text = "Initialize ...";
    engine::Ref<HovantaController> homeRef(home);
    home->SetProgressLoading(800, 10, [homeRef, callBack] {
        if (homeRef) homeRef->OpenAdsConplete();
        if (callBack) callBack();
    });
}

}  // namespace game
