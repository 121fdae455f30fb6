/*
 * Begin records the start values and copies them into the current ones, so the first Step measures
 * its changes from there. Each Step renews the distances, midpoints and angle, raises the keep
 * event, then tests pinch, pan and rotation in that order against the manager's thresholds. The
 * three flags are never cleared here, so each kind begins at most once per gesture object and
 * later frames report its changes. Once the manager is gone, Step does nothing and no event is
 * raised.
 */
#include "game/toolkit/Gesture.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/toolkit/TouchableV2.h"

using namespace engine;

namespace game {

namespace {
// Compared with a squared length, so a midpoint move shorter than 0.00001 viewport units counts as
// none.
constexpr float kStill = 1e-10f;
Vector3 Midpoint(const Vector3& a, const Vector3& b) {
    return (a + b) * 0.5f;
}
}  // namespace

Gesture::Gesture(TouchableV2* manager_, std::shared_ptr<ToccoV2> first, std::shared_ptr<ToccoV2> second)
    : manager(manager_), tocco_1(std::move(first)), tocco_2(std::move(second)) {}

float Gesture::AngoloTocchi() const {
    Vector3 d = Normalized(tocco_1->posizioneWorld - tocco_2->posizioneWorld);  // zero when they coincide
    if (d == Vector3(0, 0, 0)) return 0;
    // World axes serve when the manager or its camera is gone.
    Vector3 up = kUp, axis = kBack;
    if (TouchableV2* m = manager.get())
        if (Camera* cam = m->telecamera.get()) {
            up = cam->transform()->up();
            axis = -cam->transform()->forward();
        }
    return SignedAngle(d, up, axis);
}

void Gesture::Begin() {
    tempoInizioGesture = static_cast<float>(Time::unscaledTime);
    distanzaTocchiInizialeScreen = distanzaTocchiScreen = Distance(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
    distanzaTocchiInizialeWorld = distanzaTocchiWorld = Distance(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
    posizioneMediaInizialeScreen = posizioneMediaScreen = Midpoint(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
    posizioneMediaInizialeWorld = posizioneMediaWorld = Midpoint(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
    rotazioneIniziale = rotazione = AngoloTocchi();
    if (TouchableV2* m = manager.get()) Raise(m->eventiGestures.onGestureBegin, "OnGestureBegin");
}

void Gesture::Step() {
    TouchableV2* m = manager.get();
    if (!m) return;

    float screenDistance = Distance(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
    // Each change is taken before the current value is overwritten; the other order would make it
    // 0. A distance going from 0.30 to 0.34 gives 0.04.
    deltaDistanzaTocchiScreen = screenDistance - distanzaTocchiScreen;
    distanzaTocchiScreen = screenDistance;
    float worldDistance = Distance(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
    deltaDistanzaTocchiWorld = worldDistance - distanzaTocchiWorld;
    distanzaTocchiWorld = worldDistance;

    Vector3 screenMid = Midpoint(tocco_1->posizioneScreen, tocco_2->posizioneScreen);
    deltaPosizioneScreen = screenMid - posizioneMediaScreen;
    posizioneMediaScreen = screenMid;
    Vector3 worldMid = Midpoint(tocco_1->posizioneWorld, tocco_2->posizioneWorld);
    deltaPosizioneWorld = worldMid - posizioneMediaWorld;
    posizioneMediaWorld = worldMid;

    // The short way round: -179 to 179 is a turn of 2 degrees, not of 358.
    float angle = AngoloTocchi();
    deltaRotazione = Mathf::DeltaAngle(rotazione, angle);
    rotazione = angle;

    tempoGesture += m->deltaTime;
    // Raised before the tests below, so listeners see this frame's measurements but the flags as
    // the previous Step left them.
    Raise(m->eventiGestures.onGestureKeep, "OnGestureKeep");

    bool exclusive = m->permettiSoloUnGestureAllaVolta;
    // In exclusive mode a kind is tested only while neither of the others has begun. A pinch that
    // begins here shuts out pan and rotation within this same Step, so the order of the three
    // blocks decides which wins when several thresholds are crossed at once.
    if (!exclusive || (!hasPanned && !hasRotated)) {
        if (!hasPinched) {
            if (std::abs(distanzaTocchiScreen - distanzaTocchiInizialeScreen) >= m->sogliaDistanzaPinch) {
                hasPinched = true;
                Raise(m->eventiGestures.onPinchBegin, "OnPinchBegin");
            }
        } else if (deltaDistanzaTocchiScreen != 0) {
            // The frame that begins a pinch raises only the begin event; changes are reported from
            // the next Step on.
            Raise(m->eventiGestures.onPinchChanged, "OnPinchChanged");
        }
    }
    if (!exclusive || (!hasPinched && !hasRotated)) {
        if (!hasPanned) {
            // To begin a pan the fingers must also keep their spacing: with
            // sogliaDistanzaTocchiPan at 0.05, a spacing gone from 0.30 to 0.36 blocks it however
            // far the midpoint moved.
            if (Distance(posizioneMediaInizialeScreen, posizioneMediaScreen) >= m->sogliaDistanzaPan &&
                std::abs(distanzaTocchiInizialeScreen - distanzaTocchiScreen) < m->sogliaDistanzaTocchiPan) {
                hasPanned = true;
                Raise(m->eventiGestures.onPanBegin, "OnPanBegin");
            }
        } else if (Dot(deltaPosizioneScreen, deltaPosizioneScreen) >= kStill) {
            Raise(m->eventiGestures.onPanChanged, "OnPanChanged");
        }
    }
    if (!exclusive || (!hasPinched && !hasPanned)) {
        if (!hasRotated) {
            // Measured from the start angle rather than the last frame, so a slow turn adds up.
            // From 170 to -175 counts as 15 degrees.
            if (std::abs(Mathf::DeltaAngle(rotazioneIniziale, rotazione)) > m->sogliaRotazione) {
                hasRotated = true;
                Raise(m->eventiGestures.onRotateBegin, "OnRotateBegin");
            }
        } else if (deltaRotazione != 0) {
            Raise(m->eventiGestures.onRotateChanged, "OnRotateChanged");
        }
    }
}

void Gesture::End() {
    tempoFineGesture = static_cast<float>(Time::unscaledTime);
    if (TouchableV2* m = manager.get()) Raise(m->eventiGestures.onGestureEnd, "OnGestureEnd");
}

void Gesture::Raise(const EventoGesture& ev, std::string_view name) const {
    // Returning here skips the log line too, so an event with no scene listener is not logged.
    if (!ev.HasSceneListeners()) return;
    if (TouchableV2* m = manager.get()) m->DebugLog(name);
    ev.Invoke(*this);
}

}  // namespace game
