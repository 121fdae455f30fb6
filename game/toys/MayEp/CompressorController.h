#pragma once
// The hydraulic press: while the press button is held the head moves down onto the
// item on the bed; a hit item halts it (shake and haptics) until the item drops
// loose pieces or bursts; releasing sends the head back up. The items sit in a
// slide-out panel with the item picker; every burst counts once for the item offer.
// Runs under the shell's popups too (no pause).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShake.h"
#include "game/shell/ItemPicker.h"

namespace game {

class ItemCompressor;
class PauseCompressor;

class CompressorController : public engine::Component {
public:
    static constexpr float kReturnSpeed = 0.5f;  // head speed once released
    static constexpr float kScrollSeconds = 0.2f;

    engine::Ref<PauseCompressor> pauseCompressor;
    engine::Ref<engine::GameObject> buttonReset;
    engine::Ref<engine::GameObject> btnCompre;
    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::Transform> posEnd;
    std::vector<engine::Ref<ItemCompressor>> itemCompressors;
    engine::Ref<engine::GameObject> epTran;
    float timeDrop = 0;
    float timeDropSave = 0;
    engine::Ref<engine::GameObject> itemSp;
    bool isStart = false;
    bool isStop = false;
    bool isVibrate = false;
    std::shared_ptr<engine::AudioClip> holdClip;
    std::shared_ptr<engine::AudioClip> downClip;
    std::shared_ptr<engine::AudioClip> pressUpClip;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    int idItem = 0;
    engine::Ref<engine::GameObject> Scroll;
    bool isOn = false;
    float valueScrollX = 0;
    float valueScrollY = 0;
    float valueScrollXHide = 0;
    float valueScrollYHide = 0;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_MAYEP", no mode text)
    engine::Ref<engine::CameraShake> cameraShake;  // on the toy's camera

    void Start() override;
    void FixedUpdate() override;

    void OnOffScroll(bool isInit);
    void InitItem(int id);
    void OnEarned(int id);
    void InitGame();
    void OnStart();
    void OnEnd();
    void CompleteBreak();

private:
    bool Compressing() const;
    void Shake();
};

}  // namespace game
