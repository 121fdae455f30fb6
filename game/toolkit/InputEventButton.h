#pragma once
// Raises down and up when the pointer goes down and up on its UI element.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class InputEventButton : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    engine::Event<> down;
    engine::Event<> up;

    void OnPointerDown(engine::PointerEventData&) override { down.Invoke(); }
    void OnPointerUp(engine::PointerEventData&) override { up.Invoke(); }
};

}  // namespace game
