#pragma once
// Follows one pointer (a finger by id, or a mouse button) over this object's
// collider and raises the touch events of a press cycle. Within one frame the
// order is: first-enter, enter or exit, press, keep, begin-drag, drag; at a
// release: tap (and/or double tap), swipe, release. onKeep fires every frame the
// pointer is held, on the object or not; onRelease fires for every release.
//
// Screen mode has no ray test: the whole screen counts as the object while the
// pointer is down, so presses, drags, taps and swipes work anywhere (swipe in
// viewport units).
#include <string_view>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/toolkit/Tocco.h"

namespace game {

using EventoTocco = engine::Event<const Tocco&>;
using EventoSwipe = engine::Event<engine::Vector3>;

class Touchable : public engine::Component {
public:
    enum class TipoInput { Screen = 0, World = 1 };
    enum class SorgenteInput { Both = 0, MouseOnly = 1, TouchOnly = 2 };

    TipoInput tipoInput = TipoInput::World;
    SorgenteInput sorgenteInput = SorgenteInput::Both;
    bool passaAttraversoUI = false;
    int indiceTocco = 0;
    int mousePulsante = 0;
    int layerMask = 0;  // no layer: the scene sets it
    float sogliaDrag = 0.01f;
    float sogliaSwipeDistanza = 0.03f;
    float sogliaSwipeVelocita = 0.2f;
    float sogliaSwipeTempo = 0.3f;
    float sogliaTapTempo = 0.26f;
    float sogliaTempoDoppioTap = 0.26f;
    float sogliaDistanzaDoppioTap = 0.1f;
    bool doppioTapEscludeSingleTap = false;
    float lunghezzaRaycast = 100;
    bool DEBUG_ON = false;

    Tocco tocco;
    bool inputPress = false;
    bool inputKeep = false;
    bool inputRelease = false;

    EventoTocco onPress;
    EventoTocco onKeep;
    EventoTocco onRelease;
    EventoTocco onBeginDrag;
    EventoTocco onDrag;
    EventoTocco onExit;
    EventoTocco onEnter;
    EventoTocco onTap;
    EventoTocco onDoubleTap;
    EventoTocco onFirstEnter;
    EventoSwipe onSwipe;

    void Start() override;
    void Update() override;

    engine::Vector3 GetPointerScreenPosition() const;
    engine::Vector3 GetPointerNormalizedPosition() const;
    engine::Vector3 GetPointerWorldPosition() const;
    bool IsPointerOnUI() const;
    bool CheckMouseInput() const;
    void DebugPrint(std::string_view message) const;
    void ClearConsole() const {}

private:
    void ReadPointer();
    void TestPointerOnObject();
    void Enter();
    void Press();
    void Keep();
    void Release();
    void Raise(const EventoTocco& ev, std::string_view name);
    bool MouseButtonActive() const;

    float deltaTime = 0;
    engine::Ref<engine::Camera> teleCamera;
    engine::Vector3 coordinate{0, 0, 0};
    engine::Ref<engine::Transform> trans;
    bool isFirstEnter = false;
    bool premuto = false;
    bool hasDragged = false;
    bool doubleTapEligible = false;
};

}  // namespace game
