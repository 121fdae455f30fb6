#pragma once
// The item offer of a toy with an item picker: after a cool-down and a quota of play
// (seconds or actions, from the toy's remote record) it offers one still-locked item,
// drawn at random, for a rewarded video. The toy reports play every frame
// (CheckModelOfferBuyTime) or once per action (CheckModelOfferBuyCount) and binds the
// reward to its picker's apply(index). Lives inside each toy object and registers anew
// when the toy opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ModelOfferData.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class ModelOfferControl : public RegisteredSingleton<ModelOfferControl> {
public:
    static constexpr double kOpenDelaySeconds = 0.5;  // real time between the pause and the popup
    static constexpr float kIconGrowSeconds = 0.2f;
    static constexpr int kNoItem = -1;

    ModelOfferData modelOfferData;
    engine::Ref<engine::GameObject> offerPanel;
    engine::Ref<engine::RectTransform> popupPosNew;  // placed at (0, 395) when the component starts
    engine::Ref<engine::Image> iconOffer;
    std::vector<std::shared_ptr<engine::Sprite>> iconModels;       // by item index
    std::vector<std::shared_ptr<engine::Sprite>> iconModelsType2;  // a second picker's items
    engine::Ref<engine::Button> btnWatch;
    float countFQuota = 0;     // seconds of play counted
    bool isQuota = false;      // the time quota has fired
    bool isShowOffer = false;  // the cool-down has passed
    int countIntQuota = 0;     // actions counted
    int idItemSelect = 0;      // the offered item
    float countDownRate = 0;
    bool isNoSetSize = false;  // keep iconOffer's size instead of the sprite's
    engine::Vector3 valueScale{1, 1, 1};

    using LockIcons = std::vector<engine::Ref<engine::GameObject>>;

    // Every frame. isType 0 shows the item from iconModels, 1 from iconModelsType2, other
    // values leave the picture as it is.
    void CheckModelOfferBuyTime(const LockIcons& iconRewards, std::function<void()> callBack,
                                std::function<void(int)> callSs, int isType);
    // Once per satisfying action.
    void CheckModelOfferBuyCount(const LockIcons& iconRewards, std::function<void()> callBack,
                                 std::function<void(int)> callSs);
    // The popup's close button (the scene's button also hides the panel).
    void OnClickCloseOffer();
    // The index of one item whose lock icon shows, drawn uniformly; -1 when none does.
    int GetItemNoUnlock(const LockIcons& iconRewards) const;

    void Start() override;
    void Update() override;

private:
    void SetOfferIcon(const std::vector<std::shared_ptr<engine::Sprite>>& icons, int index);
    void OpenOffer(std::function<void(int)> callSs);
    void ShowOffer(std::function<void(int)> callSs);
    void Reward(const std::function<void(int)>& callSs);
    void ResetCounters();
    static std::string OfferName();
};

}  // namespace game
