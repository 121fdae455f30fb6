#pragma once
// The toy switcher: opens a toy by id (or the home screen for "MENU"), paces
// interstitials by toy starts, and holds the sound and vibration settings.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "game/shell/FakeLoadingController.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class HovantaController;

class Controller : public RegisteredSingleton<Controller> {
  public:
    static constexpr const char* kMenu = "MENU";

    engine::Ref<FakeLoadingController> fakeLoadingCanvas;
    engine::Ref<engine::GameObject> menu;         // the home screen
    engine::Ref<engine::GameObject> scenaAttiva;  // the running toy object
    engine::Ref<engine::GameObject> opzioni;      // the overlay with the back button
    bool volume = true;
    bool vibrazione = true;
    engine::Ref<engine::Image> iconVibOn;
    engine::Ref<engine::Image> iconVibOff;
    engine::Ref<engine::Image> spriteVolume;
    std::shared_ptr<engine::Sprite> volumOn;
    std::shared_ptr<engine::Sprite> volumOff;
    int countStartToy = 0;  // toy starts since the last interstitial at a toy start
    int countHome = 0;      // returns home since the last interstitial at a return

    void Start() override;

    void CreaScena(const std::string& id);
    void LoadSceneGame(const std::string& id);
    void CreateScene(const std::string& id);
    void OnBtnRandomClick();
    void ToggleVolume();
    void ToggleVibrazione();

  private:
    // The home branch of CreaScena: the home screen back, the toy overlay and popups gone.
    void ShowHome(HovantaController* home);
    void ShowVolume();
    void ShowVibration();
    static void ResetGravity();
};

}  // namespace game
