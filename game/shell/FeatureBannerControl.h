#pragma once
// The featured-toy carousel at the top of the home screen: one card at a time with a row
// of page dots. Every 6 s it steps to the next card; dragging a card out of the centre
// steps forward or back. A step moves the current card out to one side and a new copy of
// the next card template in from the other. Frozen while a toy runs.
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class FeatureBannerControl : public engine::Component {
public:
    static constexpr int kLeft = 0;
    static constexpr int kCentre = 1;
    static constexpr int kRight = 2;

    std::vector<engine::Ref<engine::Image>> bannerPfs;  // card templates, in carousel order
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    std::vector<engine::Ref<engine::Transform>> posMoves;  // left, centre, right
    int countNativeLeft = 0;
    int countNativeRight = 0;
    engine::Ref<engine::ScrollRect> scroll;              // disabled during a step
    std::vector<engine::Ref<engine::GameObject>> nodes;  // page dots, one per template
    engine::Ref<engine::RectTransform> content;          // holds the cards
    int indexNode = 0;
    float timeRateSwipe = 6;
    float timeSwipe = 0;  // since the last step or touch
    float timeDelaySwipe = 0.2f;
    int idBannerSpawn = 0;
    bool isInit = false;
    bool isNotMove = false;  // frozen
    float timeDuaMove = 0.2f;
    engine::Ref<engine::Image> bn;    // the new card
    engine::Ref<engine::Image> obSp;  // its template
    engine::Ref<engine::Image> bnM;   // the card at the centre
    engine::TweenHandle b1, b2;       // outgoing and incoming moves
    int endIndex = 0;

    // Builds the carousel: the current card at the centre and its dot lit. A carousel
    // without cards, or with a dot count that differs, logs and stays unbuilt.
    void Init();
    void SwitchRight();
    void SwitchLeft();
    void MoveBanner(int endIndex, int spawnIndex, int countM);
    engine::Coroutine SetScroll();  // lets dragging in again after a step
    void SetDisable(bool isSet);
    void SetTimeSwipe();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CheckScene() const;
    bool ScrollEnabled() const { return scroll && scroll->enabled(); }
    int Wrap(int index) const;
    engine::Image* SpawnCard(int templateIndex, int position);
    void LightDot();
};

}  // namespace game
