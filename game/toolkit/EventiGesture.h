#pragma once
// The two-finger gesture events of a TouchableV2, bound in the scene. Each is
// raised only when the scene bound a listener to it.
#include "engine/Event.h"

namespace game {

class Gesture;
using EventoGesture = engine::Event<const Gesture&>;

struct EventiGesture {
    EventoGesture onGestureBegin;
    EventoGesture onGestureKeep;
    EventoGesture onPinchBegin;
    EventoGesture onPinchChanged;
    EventoGesture onPanBegin;
    EventoGesture onPanChanged;
    EventoGesture onRotateBegin;
    EventoGesture onRotateChanged;
    EventoGesture onGestureEnd;
};

}  // namespace game
