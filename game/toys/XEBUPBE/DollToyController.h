#pragma once
// The doll tearing toy: one doll copy in play whose parts the player pulls until they
// tear off. The dolls are the items, in a panel that slides in and out; a free or
// already unlocked pick is one item-offer action. Sound time fills the relax gauge.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class DollToyController : public RegisteredSingleton<DollToyController> {
public:
    static constexpr float kScrollSeconds = 0.3f;

    std::vector<engine::Ref<engine::GameObject>> Boxs;  // placed at PosBoxs when the toy starts
    std::vector<engine::Ref<engine::GameObject>> PosBoxs;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clipCutWire;
    std::vector<std::shared_ptr<engine::AudioClip>> clipDrag;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    std::vector<engine::Ref<engine::GameObject>> Dolls;  // templates, kept inactive
    engine::Ref<engine::GameObject> itemSp;              // the copy in play
    engine::Ref<engine::GameObject> Scroll;              // the item panel; child 0 slides
    bool isOn = false;
    float valueScrollX = 0;
    float valueScrollY = 0;
    float valueScrollXHide = 0;
    float valueScrollYHide = 0;
    float timeSoundRelax = 0.2f;
    float countSoundPlay = 0;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_XEBUPBE", no mode text)

    void Start() override;
    void Update() override;

    void InitItem(int id);
    // Puts doll id in play (a pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);
    // The panel's toggle (false), or its placement when the toy starts (true).
    void OnOffScroll(bool isInit);
    void PlayClipDrag();
    // A one-shot on the toy's source.
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

private:
    void ShowDoll(int id);
    void CountOffer();
};

}  // namespace game
