#pragma once
// On an interface control (the transparency slider): drawing waits while the pointer is
// down on it, so dragging the slider draws nothing. Hiding or disabling the control
// mid-press lets drawing go on again.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class Drawable;

class CrayOnChangeValue : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<Drawable> drawable;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace game
