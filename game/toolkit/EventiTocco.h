#pragma once
// The finger events of a TouchableV2, bound in the scene. Only onPress, onEnter,
// onKeep and onExit are always raised; the other seven are raised only when the
// scene bound a listener to them (run-time listeners then run as well).
#include "engine/Event.h"
#include "game/toolkit/ToccoV2.h"

namespace game {

using EventoToccoV2 = engine::Event<const ToccoV2&>;

struct EventiTocco {
    EventoToccoV2 onPress;
    EventoToccoV2 onEnter;
    EventoToccoV2 onKeep;
    EventoToccoV2 onExit;
    EventoToccoV2 onRelease;
    EventoToccoV2 onBeginDrag;
    EventoToccoV2 onDrag;
    EventoToccoV2 onTap;
    EventoToccoV2 onLongPress;
    EventoToccoV2 onSwipe;
    EventoToccoV2 onDoubleTap;
};

}  // namespace game
