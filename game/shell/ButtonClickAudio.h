#pragma once
// Button feedback: a click sound through the sound service, and a press that shrinks
// the button while it is held.
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ButtonClickAudio : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    std::shared_ptr<engine::AudioClip> btnClickAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> btnClickAudioRandom;  // not read
    bool isRandomAudio = false;                                           // not read
    bool isVibrate = false;                                               // not read
    float timeDuration = 0.1f;
    bool isNoScale = false;
    bool isNoCheckInternet = false;
    engine::Vector3 startValue{1, 1, 1};  // the scale found at the start
    engine::Vector3 endValue{0.8f, 0.8f, 1};

    void Start() override;
    void OnDestroy() override;
    void OnClick();
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

private:
    engine::Ref<engine::Button> button_;
    int listener_ = 0;
};

}  // namespace game
