#pragma once
// One finger's record on a TouchableV2: viewport positions (clamped to 0..1, z 0),
// the last ray hit on the object, times, path lengths and the swipe direction.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class TouchableV2;

class ToccoV2 {
public:
    ToccoV2(TouchableV2* manager, int fingerId, engine::Transform* transformOggetto);

    int fingerId = 0;  // mouse: 0 for the left button, 2 for the right

private:
    engine::Ref<TouchableV2> manager;

public:
    engine::Vector3 posizioneInizialeWorld{0, 0, 0};
    engine::Vector3 posizioneWorld{0, 0, 0};
    engine::Vector3 deltaPosizioneWorld{0, 0, 0};
    engine::Vector3 posizioneInizialeScreen{0, 0, 0};
    engine::Vector3 posizioneScreen{0, 0, 0};
    engine::Vector3 deltaPosizioneScreen{0, 0, 0};
    bool isOnGameObject = false;
    bool oggettoPremuto = false;  // landed on the object or entered it while held
    bool hasDragged = false;
    bool hasLongPressed = false;
    bool isOverUI = false;  // kept for scenes that read it; nothing sets it
    engine::Ref<engine::Transform> transformOggetto;
    float tempoTocco = 0;
    float tempoInizioTocco = 0;
    float tempoFineTocco = 0;
    float distanzaPercorsaWorld = 0;
    float distanzaPercorsaScreen = 0;
    engine::Vector3 direzioneSwipeScreen{0, 0, 0};
    engine::Vector3 direzioneSwipeWorld{0, 0, 0};

    // Mean speeds; 0 before any time has passed.
    float VelocitaMediaScreen() const { return tempoTocco > 0 ? distanzaPercorsaScreen / tempoTocco : 0; }
    float VelocitaMediaWorld() const { return tempoTocco > 0 ? distanzaPercorsaWorld / tempoTocco : 0; }
    // Raises enter or exit on a change, then stores the value.
    void SetIsOnGameObject(bool value);
    // Whether a pending tap of the manager lies within its double-tap distance.
    bool CheckDoubleTap() const;
};

}  // namespace game
