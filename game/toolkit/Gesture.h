#pragma once
// Two fingers of a TouchableV2 followed together: their distance, midpoint and
// the angle of the line between them, each as a start value, a current value and
// a per-frame change; from these a pinch, a pan and a rotation are recognised
// (optionally only the first of them to begin). Screen values are viewport units.
//
// The rotation change is taken the short way round, so a finger line that turns
// across +-180 degrees reads as the small turn it is.
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/toolkit/EventiGesture.h"
#include "game/toolkit/ToccoV2.h"

namespace game {

class TouchableV2;

class Gesture {
private:
    engine::Ref<TouchableV2> manager;

public:
    // The finger records stay alive as long as the gesture holds them.
    Gesture(TouchableV2* manager, std::shared_ptr<ToccoV2> first, std::shared_ptr<ToccoV2> second);

    std::shared_ptr<ToccoV2> tocco_1;
    std::shared_ptr<ToccoV2> tocco_2;
    float tempoGesture = 0;
    float tempoInizioGesture = 0;
    float tempoFineGesture = 0;
    engine::Vector3 posizioneMediaInizialeScreen{0, 0, 0};
    engine::Vector3 posizioneMediaInizialeWorld{0, 0, 0};
    engine::Vector3 posizioneMediaScreen{0, 0, 0};
    engine::Vector3 posizioneMediaWorld{0, 0, 0};
    engine::Vector3 deltaPosizioneScreen{0, 0, 0};
    engine::Vector3 deltaPosizioneWorld{0, 0, 0};
    float distanzaTocchiInizialeScreen = 0;
    float distanzaTocchiScreen = 0;
    float deltaDistanzaTocchiScreen = 0;
    float distanzaTocchiInizialeWorld = 0;
    float distanzaTocchiWorld = 0;
    float deltaDistanzaTocchiWorld = 0;
    float rotazioneIniziale = 0;  // degrees, -180..180
    float rotazione = 0;
    float deltaRotazione = 0;
    bool hasPinched = false;
    bool hasPanned = false;
    bool hasRotated = false;

    bool Holds(const ToccoV2* finger) const { return tocco_1.get() == finger || tocco_2.get() == finger; }
    // Signed angle in degrees from the finger line (second to first finger) to the
    // camera's up, about the axis facing the camera; 0 while the fingers coincide.
    float AngoloTocchi() const;

    // Driven by the owning TouchableV2.
    void Begin();
    void Step();
    void End();

private:
    void Raise(const EventoGesture& ev, std::string_view name) const;
};

}  // namespace game
