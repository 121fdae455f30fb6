#pragma once
// Follows several fingers (two by default) over this object's 2D or 3D collider.
// Per finger, in its landing frame: enter, press, then keep; every later frame:
// enter or exit, keep, long press, begin-drag, drag; when it lifts (before the
// other fingers' frames): swipe, release, then tap or double tap. A finger that
// slides onto the object counts as pressing it from then on. While two fingers
// are down a Gesture follows them.
//
// onPress, onEnter, onKeep and onExit are always raised; the other seven finger
// events and all gesture events only when the scene bound a listener to them
// (AddSceneListener), so a run-time listener alone is never called.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/toolkit/EventiGesture.h"
#include "game/toolkit/EventiTocco.h"
#include "game/toolkit/Gesture.h"
#include "game/toolkit/IstanzaTap.h"
#include "game/toolkit/ToccoV2.h"

namespace game {

class TouchableV2 : public engine::Component {
public:
    int layerMask = 0;  // no layer: the scene sets it
    float lunghezzaRaycast = 100;
    int tocchiMassimiConsentiti = 2;
    bool canPassThroughUI = false;  // 3D objects only
    float sogliaDistanzaDrag = 0.01f;
    float sogliaTempoTap = 0.26f;
    float sogliaTempoLongPress = 0.5f;
    float sogliaTempoSwipe = 0.3f;
    float sogliaDistanzaSwipe = 0.03f;
    float sogliaVelocitaSwipe = 0.2f;
    float sogliaTempoDoubleTap = 0.5f;
    float sogliaDistanzaDoubleTap = 0.03f;
    bool permettiSoloUnGestureAllaVolta = false;
    float sogliaDistanzaPinch = 0.03f;
    float sogliaDistanzaPan = 0.02f;
    float sogliaDistanzaTocchiPan = 1;
    float sogliaRotazione = 4;  // degrees
    bool debug_log = false;
    float debug_grandezzaGizmo = 0.1f;  // editor marker size; no effect in play

    std::vector<std::shared_ptr<ToccoV2>> listaTocchi;    // fingers down, in landing order
    std::vector<std::shared_ptr<Gesture>> listaGestures;  // at most one
    std::vector<IstanzaTap> listaIstanzeTap;
    EventiTocco eventiTocco;
    EventiGesture eventiGestures;
    float deltaTime = 0;
    engine::Ref<engine::Camera> telecamera;
    engine::Ref<engine::Transform> myTrans;
    bool is2dCollider = false;

    void Start() override;
    void Update() override;
    // Fingers and the gesture are dropped without events: a disabled component
    // misses the lifts, and would otherwise keep stale fingers.
    void OnDisable() override;

    // Raises ev with the finger (logged with debug_log); the conditional form
    // only when the scene bound a listener.
    void Raise(const EventoToccoV2& ev, const ToccoV2& finger, std::string_view name) const;
    void RaiseIfBound(const EventoToccoV2& ev, const ToccoV2& finger, std::string_view name) const;
    void DebugLog(std::string_view text) const;

private:
    void AddFinger(int fingerId);
    void RemoveFinger(int fingerId);
    void FingerFrame(ToccoV2& finger);
    void Lift(ToccoV2& finger);
    engine::Vector3 PositionTest(ToccoV2& finger);
    engine::Vector3 PixelPosition(int fingerId) const;
    engine::Vector3 ViewportPosition(int fingerId) const;
    bool OverUI(int fingerId) const;
    void BeginGesture();
    void EndGesture();
    void AgePendingTaps();

    std::shared_ptr<Gesture> gestureAttiva;
};

}  // namespace game
