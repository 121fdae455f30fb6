#pragma once
// One pointer's record as a Touchable follows it: viewport positions (z 0),
// world hit points, times and path lengths of the current press.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class Tocco {
public:
    Tocco() = default;
    Tocco(int indiceTocco_, engine::GameObject* owner) : indiceTocco(indiceTocco_), gameObjectTocco(owner) {}

    engine::Vector3 posizione{0, 0, 0};
    engine::Vector3 delta{0, 0, 0};  // trails the pointer by one keep
    engine::Vector3 oldPosizione{0, 0, 0};
    engine::Vector3 posizioneIniziale{0, 0, 0};
    engine::Vector3 posizioneFinale{0, 0, 0};
    bool isOnGameObject = false;
    engine::Vector3 posizioneWorld{0, 0, 0};
    engine::Vector3 deltaWorld{0, 0, 0};
    engine::Vector3 oldPosizioneWorld{0, 0, 0};
    engine::Vector3 posizioneInizialeWorld{0, 0, 0};
    engine::Vector3 posizioneFinaleWorld{0, 0, 0};
    float tempoTocco = 0;
    float tempoInizioTocco = 0;
    float tempoFineTocco = 0;
    float distanzaPercorsa = 0;
    float distanzaPercorsaWorld = 0;
    engine::Vector3 posizioneFinalePreviousTocco{0, 0, 0};
    int indiceTocco = 0;
    engine::Ref<engine::GameObject> gameObjectTocco;

    // Mean speeds of the current press; 0 before any time has passed.
    float VelocitaMedia() const { return tempoTocco > 0 ? distanzaPercorsa / tempoTocco : 0; }
    float VelocitaMediaWorld() const { return tempoTocco > 0 ? distanzaPercorsaWorld / tempoTocco : 0; }
};

}  // namespace game
