#pragma once
// The pop-it toy: a board with two faces of bubbles. Popping the last bubble of the
// face that is up turns the board over after a short pause and the other face can be
// popped; alternative boards come from the item picker, and each finished face is one
// item-offer action.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/TweenHandle.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace engine {
class Transform;
}

namespace game {

class ItemPicker;
class ItemPopItController;

class PopItController : public RegisteredSingleton<PopItController> {
public:
    static constexpr double kUnlockDelaySeconds = 0.1;  // after Init, before bubbles listen again
    static constexpr double kTurnDelaySeconds = 0.5;    // a finished face rests before turning
    static constexpr float kTurnSeconds = 1;
    static constexpr float kTiltSeconds = 0.1f;
    static constexpr float kTiltDegrees = 6;
    static constexpr const char* kModelEvent = "model_POPIT";

    std::vector<engine::Ref<ItemPopItController>> items;       // board templates by item index
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icons (active = locked)
    engine::Ref<ItemPopItController> itemPopIt;                // the board copy in play
    int countNode = 0;                                         // bubbles still to pop on the face that is up
    bool isDisbleClick = false;                                // while true, bubbles ignore the pointer
    bool isFace2 = false;
    std::vector<std::shared_ptr<engine::AudioClip>> nodeClicks;  // one drawn per pop
    engine::Ref<ItemPicker> picker;                              // the item-picker rule, on the toy object

    void Start() override;

    // The item buttons call it with their item index.
    void OnClickChooseItem(int id);
    // Puts board id in play (picker reward, item-offer reward, free choice).
    void OnEarned(int id);
    // Readies the board copy for the face that is up; input returns 0.1 s later.
    void Init();
    // The consequences of one pop, given the popped bubble.
    void CheckPop(engine::Transform* posCheck);

    // The board's rotation while tilted towards a bubble at that world position.
    static engine::Vector3 TiltEuler(const engine::Vector3& position, bool face2);

private:
    void PutBoardInPlay(int id);
    void Tilt(engine::Transform* posCheck);
    void TurnOver();
    void CancelPending();

    engine::TweenHandle boardTween_;
    // Bumped by every board choice, so a turn still under way can't touch the new board.
    int generation_ = 0;
};

}  // namespace game
