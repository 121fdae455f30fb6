#pragma once
// The pairs game: 18 face-down tiles on a 3 x 6 grid, two of each picture. Every second
// tap locks input for 1.4 s; equal pictures stay up, others turn back; the ninth pair
// plays the win, counts a quota game and deals a new shuffled game at once.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/UIText.h"

namespace game {

class TileMatch;

class TileMatchController : public engine::Component {
public:
    static constexpr int kTiles = 18;
    static constexpr int kPairs = 9;
    static constexpr float kLockSeconds = 1.4f;
    static constexpr float kDealSeconds = 0.4f;

    // The tiles reach the controller here; a weak handle, so it is empty once the toy is gone.
    static engine::Ref<TileMatchController> instance;

    engine::Ref<engine::UIText> txtCountDown;
    int countDown = 0;
    std::vector<engine::Ref<TileMatch>> tileMatches;
    std::vector<engine::Vector3> tileMatchePos;
    std::vector<engine::Vector3> posNew;
    std::vector<std::shared_ptr<engine::Sprite>> tileImg;
    bool isFlipTwoObjects = false;
    int countFlipSusses = 0;
    int idOne = 0;
    int countId = 0;
    bool isFirstOpenGame = false;
    int countSelect = 0;
    std::shared_ptr<engine::AudioClip> audioDin;
    std::shared_ptr<engine::AudioClip> audioWin;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void StartNewGame();
    void SelectObj();
    void GetId(int id);
    void CheckWinGame();

private:
    void ShowCount();
    engine::Coroutine Unlock();
    engine::Coroutine Deal();
};

}  // namespace game
