/*
 * Records each pulse with its unscaled time and frame, then passes it to the device callback if
 * one is set; without a current engine, Pulse does nothing.
 */
#include "engine/fx/Haptics.h"

#include "engine/Time.h"

namespace engine {

Haptics* Haptics::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<Haptics>() : nullptr;
}

void Haptics::Pulse(HapticKind kind) {
    if (Haptics* h = Current()) h->Trigger(kind);
}

void Haptics::Trigger(HapticKind kind) {
    pulses_.push_back({kind, Time::unscaledTime, Time::frameCount});
    if (device) device(kind);
}

}  // namespace engine
