/*
 * Follows several fingers at once over one object, each with its own record, and pairs the first
 * two into a gesture. Update takes new and lifted fingers first, then refreshes the held ones,
 * then steps the gesture and last ages the remembered taps. Swipes and taps are decided when a
 * finger lifts, long presses and drags while it is held. Listeners may switch the component off in
 * the middle of this, which empties the lists, so records in use are held by shared pointers.
 */
#include "game/toolkit/TouchableV2.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"

using namespace engine;

namespace game {

namespace {
constexpr float kStill = 1e-10f;  // squared length below which a change counts as none
}

void TouchableV2::Start() {
    // A copy made while fingers were down must not share the original's records.
    listaTocchi.clear();
    listaGestures.clear();
    listaIstanzeTap.clear();
    gestureAttiva.reset();
    telecamera = Camera::main();
    myTrans = transform();
    // Decided once: this picks the 2D or 3D ray test for every later frame.
    is2dCollider = gameObject()->GetComponent<Collider2D>() != nullptr;
}

// Drops everything silently: no release event is raised and the gesture's End is not called.
void TouchableV2::OnDisable() {
    listaTocchi.clear();
    listaGestures.clear();
    listaIstanzeTap.clear();
    gestureAttiva.reset();
}

void TouchableV2::Update() {
    deltaTime = Time::unscaledDeltaTime;

    if (Input::touchCount() == 0) {
        // The two mouse buttons act as fingers 0 and 2, so holding both starts a gesture. Down is
        // handled before up, so a click that begins and ends within one frame is still added and
        // removed.
        if (Input::GetMouseButtonDown(0)) AddFinger(0);
        if (Input::GetMouseButtonUp(0)) RemoveFinger(0);
        if (Input::GetMouseButtonDown(1)) AddFinger(2);
        if (Input::GetMouseButtonUp(1)) RemoveFinger(2);
    } else {
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began)
                AddFinger(t.fingerId);
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
                RemoveFinger(t.fingerId);
            if (!isActiveAndEnabled()) return;  // a listener switched us off: take no more fingers
        }
    }

    // By index, each record held while its events run: a listener may switch us off,
    // which empties the list.
    for (size_t i = 0; i < listaTocchi.size(); ++i) {
        std::shared_ptr<ToccoV2> finger = listaTocchi[i];
        FingerFrame(*finger);
    }
    if (!listaGestures.empty()) {
        // The list holds at most one gesture. It steps after the finger records have been
        // refreshed for this frame.
        std::shared_ptr<Gesture> gesture = listaGestures.front();
        gesture->Step();
    }
    AgePendingTaps();
}

// Drops taps that are too old to become half of a double tap; this limit is what bounds the time
// between the two.
void TouchableV2::AgePendingTaps() {
    for (auto& tap : listaIstanzeTap) tap.tempoVita_ += deltaTime;
    std::erase_if(listaIstanzeTap, [this](const IstanzaTap& tap) { return tap.tempoVita_ > sogliaTempoDoubleTap; });
}

void TouchableV2::AddFinger(int fingerId) {
    // A finger over the limit is ignored for good; when it lifts, RemoveFinger finds no record and
    // returns.
    if (static_cast<int>(listaTocchi.size()) >= tocchiMassimiConsentiti) return;
    auto finger = std::make_shared<ToccoV2>(this, fingerId, transform());
    finger->tempoInizioTocco = static_cast<float>(Time::unscaledTime);
    // The test may raise the enter event, so that comes before the press. The finger joins the
    // list only after both, and their listeners do not find it there.
    finger->posizioneInizialeWorld = finger->posizioneWorld = PositionTest(*finger);
    finger->posizioneInizialeScreen = finger->posizioneScreen = ViewportPosition(fingerId);
    if (finger->isOnGameObject) {
        finger->oggettoPremuto = true;
        Raise(eventiTocco.onPress, *finger, " onPress");
    }
    listaTocchi.push_back(finger);
    if (listaTocchi.size() == 2 && !gestureAttiva) BeginGesture();
}

void TouchableV2::RemoveFinger(int fingerId) {
    auto it = std::find_if(listaTocchi.begin(), listaTocchi.end(),
                           [fingerId](const auto& f) { return f->fingerId == fingerId; });
    if (it == listaTocchi.end()) return;
    std::shared_ptr<ToccoV2> finger = *it;
    Lift(*finger);
    // Erased by value, not through the iterator: listeners called by Lift may have emptied the
    // list and made the iterator invalid.
    std::erase(listaTocchi, finger);
    // A gesture never follows a finger that has gone; with fingers to spare a new one
    // takes the first two.
    if (gestureAttiva && (listaTocchi.size() <= 1 || gestureAttiva->Holds(finger.get()))) {
        EndGesture();
        if (listaTocchi.size() >= 2) BeginGesture();
    }
}

void TouchableV2::BeginGesture() {
    gestureAttiva = std::make_shared<Gesture>(this, listaTocchi[0], listaTocchi[1]);
    listaGestures.assign(1, gestureAttiva);
    DebugLog("Gesture creata!");
    // The local reference keeps the gesture alive through Begin even if the member is reset
    // meanwhile.
    std::shared_ptr<Gesture> gesture = gestureAttiva;
    gesture->Begin();
}

void TouchableV2::EndGesture() {
    std::shared_ptr<Gesture> gesture = gestureAttiva;
    // Both holders are cleared before End runs, so code reached from there finds no active
    // gesture.
    gestureAttiva.reset();
    listaGestures.clear();
    if (gesture) gesture->End();
}

Vector3 TouchableV2::PixelPosition(int fingerId) const {
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == fingerId) return {t.position.x, t.position.y, 0};
        return {0, 0, 0};
    }
    // The mouse has a single position, so the id makes no difference here and both buttons share
    // it.
    if (Input::mousePresent()) {
        Vector3 p = Input::mousePosition();
        return {p.x, p.y, 0};
    }
    return {0, 0, 0};
}

Vector3 TouchableV2::ViewportPosition(int fingerId) const {
    Camera* cam = telecamera.get();
    if (!cam) return {0, 0, 0};
    Vector3 v = cam->ScreenToViewportPoint(PixelPosition(fingerId));
    return {Mathf::Clamp01(v.x), Mathf::Clamp01(v.y), 0};
}

bool TouchableV2::OverUI(int fingerId) const {
    return Input::IsPointerOverUI(Input::touchCount() > 0 ? fingerId : Input::MousePointerId(fingerId));
}

// Casts a ray through the finger, raises enter or exit when the state changes and returns the
// world point. Only a hit on this object's own transform counts.
Vector3 TouchableV2::PositionTest(ToccoV2& finger) {
    bool onObject = false;
    Vector3 point{0, 0, 0};
    if (Camera* cam = telecamera.get()) {
        Ray ray = cam->ScreenPointToRay(PixelPosition(finger.fingerId));
        if (is2dCollider) {
            RaycastHit2D hit = Physics2D::GetRayIntersection(ray, lunghezzaRaycast, layerMask);
            if (hit && myTrans && hit.transform == myTrans.get()) {
                onObject = true;
                point = {hit.point.x, hit.point.y, 0};
            }
        } else if (canPassThroughUI || !OverUI(finger.fingerId)) {
            RaycastHit hit;
            if (Physics::Raycast(ray, hit, lunghezzaRaycast, layerMask) && myTrans &&
                hit.transform() == myTrans.get()) {
                onObject = true;
                point = hit.point;
            }
        }
    }
    if (onObject) {
        if (!finger.isOnGameObject) {
            Raise(eventiTocco.onEnter, finger, " onEnter");
            // A finger that slides onto the object counts as pressing it from now on, even after
            // it leaves again, but gets no press event.
            finger.oggettoPremuto = true;
        }
        finger.isOnGameObject = true;
        return point;
    }
    if (finger.isOnGameObject) Raise(eventiTocco.onExit, finger, " onExit");
    finger.isOnGameObject = false;
    // Off the object the last point is returned, so the world delta is zero and the world distance
    // stands still.
    return finger.posizioneWorld;
}

// Also runs in the frame the finger was added, so its first keep event comes then and tempoTocco
// already includes that frame. Each delta is taken before the stored position is overwritten.
void TouchableV2::FingerFrame(ToccoV2& f) {
    Vector3 world = PositionTest(f);
    f.deltaPosizioneWorld = world - f.posizioneWorld;
    f.posizioneWorld = world;
    f.distanzaPercorsaWorld += Magnitude(f.deltaPosizioneWorld);

    Vector3 screen = ViewportPosition(f.fingerId);
    f.deltaPosizioneScreen = screen - f.posizioneScreen;
    f.posizioneScreen = screen;
    f.distanzaPercorsaScreen += Magnitude(f.deltaPosizioneScreen);

    f.tempoTocco += deltaTime;
    Raise(eventiTocco.onKeep, f, " onKeep");
    // A finger that has never touched the object gets keep events and nothing further.
    if (!f.oggettoPremuto) return;

    // Comes once per finger and not after a drag has begun; a drag may still follow a long press.
    if (!f.hasLongPressed && !f.hasDragged && f.tempoTocco >= sogliaTempoLongPress) {
        f.hasLongPressed = true;
        RaiseIfBound(eventiTocco.onLongPress, f, " onLongPress");
    }
    // A drag needs movement in this very frame as well as enough distance from the start, so a
    // finger resting far away raises nothing.
    if (Dot(f.deltaPosizioneScreen, f.deltaPosizioneScreen) >= kStill &&
        Distance(f.posizioneInizialeScreen, f.posizioneScreen) > sogliaDistanzaDrag) {
        if (!f.hasDragged) {
            f.hasDragged = true;
            RaiseIfBound(eventiTocco.onBeginDrag, f, " onBeginDrag");
        }
        RaiseIfBound(eventiTocco.onDrag, f, " onDrag");
    }
}

// Works with the position and time of the last FingerFrame. The order is swipe, release, then
// double tap or tap.
void TouchableV2::Lift(ToccoV2& f) {
    f.tempoFineTocco = static_cast<float>(Time::unscaledTime);
    if (!f.oggettoPremuto) return;

    // A finger added and lifted within one Update has had no FingerFrame; the test for a positive
    // time keeps the division valid.
    if (f.tempoTocco < sogliaTempoSwipe && f.distanzaPercorsaScreen > sogliaDistanzaSwipe && f.tempoTocco > 0 &&
        f.distanzaPercorsaScreen / f.tempoTocco > sogliaVelocitaSwipe) {
        f.direzioneSwipeScreen = f.posizioneScreen - f.posizioneInizialeScreen;
        f.direzioneSwipeWorld = f.posizioneWorld - f.posizioneInizialeWorld;
        RaiseIfBound(eventiTocco.onSwipe, f, " onSwipe");
    }
    RaiseIfBound(eventiTocco.onRelease, f, " onRelease");
    if (f.hasDragged || f.tempoTocco >= sogliaTempoTap) return;

    Vector2 here{f.posizioneScreen.x, f.posizioneScreen.y};
    // Without a scene listener for double taps, each tap is reported as a single one. With one, a
    // second tap near a remembered one raises the double tap instead of onTap and uses up the
    // record, so a third starts over.
    if (eventiTocco.onDoubleTap.HasSceneListeners()) {
        auto match = std::find_if(listaIstanzeTap.begin(), listaIstanzeTap.end(), [&](const IstanzaTap& tap) {
            return Distance(tap.posizioneScreen, here) <= sogliaDistanzaDoubleTap;
        });
        if (match != listaIstanzeTap.end()) {
            listaIstanzeTap.erase(match);  // before the event: its listeners may touch the list
            RaiseIfBound(eventiTocco.onDoubleTap, f, " onDoubleTap");
            return;
        }
    }
    RaiseIfBound(eventiTocco.onTap, f, " onTap");
    listaIstanzeTap.emplace_back(this, here);
}

void TouchableV2::Raise(const EventoToccoV2& ev, const ToccoV2& finger, std::string_view name) const {
    if (debug_log) Debug::Log(Cat(finger.fingerId, name));
    ev.Invoke(finger);
}

// With no scene listener both the log line and the event are skipped. Callers set hasDragged and
// hasLongPressed themselves, so the finger's state does not depend on who listens.
void TouchableV2::RaiseIfBound(const EventoToccoV2& ev, const ToccoV2& finger, std::string_view name) const {
    if (ev.HasSceneListeners()) Raise(ev, finger, name);
}

void TouchableV2::DebugLog(std::string_view text) const {
    if (debug_log) Debug::Log(text);
}

}  // namespace game
