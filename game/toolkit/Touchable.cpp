/*
 * Reduces one finger or mouse button to press, keep and release flags each frame and drives the
 * touch events from them. Update first reads the pointer, then tests it against the object, then
 * runs the press, keep and release steps; the order matters because a press counts only if the
 * test has just found the pointer on the object. The shared record tocco carries positions, times
 * and distances from step to step and is handed to the listeners, while a swipe passes only its
 * direction.
 */
#include "game/toolkit/Touchable.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"

using namespace engine;

namespace game {

namespace {
std::string VectorText(const Vector3& v) {
    return Cat("(", v.x, ", ", v.y, ", ", v.z, ")");
}
constexpr float kStill = 1e-10f;  // squared length below which a vector counts as zero
}  // namespace

// The camera and transform are looked up once here. Without a camera the ray test finds nothing
// and the normalised position is zero.
void Touchable::Start() {
    tocco = Tocco(indiceTocco, gameObject());
    teleCamera = Camera::main();
    trans = transform();
}

void Touchable::Update() {
    deltaTime = Time::unscaledDeltaTime;
    ReadPointer();
    // Clearing the flag here makes the next press raise the enter event again.
    if (!inputPress && !inputKeep && !inputRelease) {
        tocco.isOnGameObject = false;  // no exit event: the pointer is simply gone
        return;
    }
    TestPointerOnObject();
    coordinate = GetPointerNormalizedPosition();
    if (inputPress && tocco.isOnGameObject) Press();
    if (inputKeep) Keep();
    if (inputRelease) Release();
}

bool Touchable::MouseButtonActive() const {
    return Input::GetMouseButton(mousePulsante) || Input::GetMouseButtonDown(mousePulsante) ||
           Input::GetMouseButtonUp(mousePulsante);
}

void Touchable::ReadPointer() {
    // Cleared first, so a finger that is not in the touch list leaves all three false.
    inputPress = inputKeep = inputRelease = false;
    if (Input::touchCount() == 0) {
        if (sorgenteInput != SorgenteInput::TouchOnly && MouseButtonActive()) {
            inputPress = Input::GetMouseButtonDown(mousePulsante);
            inputKeep = Input::GetMouseButton(mousePulsante);
            inputRelease = Input::GetMouseButtonUp(mousePulsante);
        }
    } else if (sorgenteInput != SorgenteInput::MouseOnly) {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId != indiceTocco) continue;
            inputPress = t.phase == TouchPhase::Began;
            inputRelease = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            inputKeep = !inputPress && !inputRelease;
            break;
        }
    }
}

// Raises enter or exit only when the state changes. In World mode the ray must hit this very
// object; trans is checked first so that a missing transform cannot match. The world point changes
// only on a hit, so it keeps the last place touched after the pointer leaves.
void Touchable::TestPointerOnObject() {
    // Over UI the pointer neither enters nor leaves: the flag keeps its value.
    if (IsPointerOnUI() && !passaAttraversoUI) return;
    bool onObject = tipoInput == TipoInput::Screen;
    RaycastHit hit;
    if (!onObject)
        if (Camera* cam = teleCamera.get()) {
            Ray ray = cam->ScreenPointToRay(GetPointerScreenPosition());
            onObject =
                Physics::Raycast(ray, hit, lunghezzaRaycast, layerMask) && trans && hit.transform() == trans.get();
        }
    if (onObject) {
        if (!tocco.isOnGameObject) Enter();
        tocco.isOnGameObject = true;
        if (tipoInput == TipoInput::World) tocco.posizioneWorld = hit.point;
    } else {
        if (tocco.isOnGameObject) Raise(onExit, "Exit");
        tocco.isOnGameObject = false;
    }
}

// The first-enter event comes once per press cycle; Release arms it again.
void Touchable::Enter() {
    if (!isFirstEnter) {
        isFirstEnter = true;
        Raise(onFirstEnter, "FirstEnter");
    }
    Raise(onEnter, "Enter");
}

// Starts the record of a new cycle. posizioneWorld was set by the object test earlier in this
// frame, so it can serve as the starting point.
void Touchable::Press() {
    tocco.posizione = tocco.posizioneIniziale = tocco.oldPosizione = coordinate;
    tocco.posizioneInizialeWorld = tocco.oldPosizioneWorld = tocco.posizioneWorld;
    tocco.tempoTocco = 0;
    tocco.distanzaPercorsa = 0;
    tocco.distanzaPercorsaWorld = 0;
    tocco.tempoInizioTocco = static_cast<float>(Time::unscaledTime);
    premuto = true;
    Raise(onPress, "Press");
}

void Touchable::Keep() {
    // Uses the position stored by the previous call, before this frame's coordinate replaces it
    // below. Pressed at x = 0.1 and kept at 0.2 then 0.3, the first keep has delta 0 and the
    // second 0.1.
    tocco.delta = tocco.posizione - tocco.oldPosizione;
    tocco.distanzaPercorsa += Magnitude(tocco.delta);
    tocco.oldPosizione = tocco.posizione;
    if (tipoInput == TipoInput::World) {
        tocco.deltaWorld = tocco.posizioneWorld - tocco.oldPosizioneWorld;
        tocco.distanzaPercorsaWorld += Magnitude(tocco.deltaWorld);
        tocco.oldPosizioneWorld = tocco.posizioneWorld;
    }
    tocco.posizione = coordinate;
    tocco.tempoTocco += deltaTime;
    Raise(onKeep, "Keep");

    // Drags need a press that began on the object. The distance is measured from the starting
    // point in viewport units, so 0.01 is one percent of the view; once begun, hasDragged holds
    // until the release.
    if (premuto && Distance(tocco.posizioneIniziale, tocco.posizione) > sogliaDrag) {
        if (!hasDragged) {
            hasDragged = true;
            Raise(onBeginDrag, "BeginDrag");
        }
        if (Dot(tocco.delta, tocco.delta) >= kStill) Raise(onDrag, "Drag");
    }
}

void Touchable::Release() {
    isFirstEnter = false;
    inputKeep = false;
    tocco.posizioneFinale = coordinate;
    tocco.posizioneFinaleWorld = tocco.posizioneWorld;

    // A tap is a short press without a drag. tempoFineTocco and posizioneFinalePreviousTocco still
    // describe the previous release here, so they must not be updated until after this block. With
    // the defaults, a release at 10.0 s and a nearby press at 10.2 s make a double tap.
    if (premuto && !hasDragged && tocco.tempoTocco < sogliaTapTempo) {
        bool isDouble = doubleTapEligible &&
                        Distance(tocco.posizione, tocco.posizioneFinalePreviousTocco) < sogliaDistanzaDoppioTap &&
                        tocco.tempoInizioTocco - tocco.tempoFineTocco < sogliaTempoDoppioTap;
        if (isDouble) {
            if (!doppioTapEscludeSingleTap) Raise(onTap, "Tap");
            Raise(onDoubleTap, "DoubleTap");
            // A third quick tap thus counts as a single one and may start a new pair.
            doubleTapEligible = false;
        } else {
            Raise(onTap, "Tap");
            doubleTapEligible = true;
        }
    }

    // tempoTocco > 0 keeps the mean speed finite (a press released in its next frame).
    if (premuto && tocco.tempoTocco < sogliaSwipeTempo && tocco.distanzaPercorsa > sogliaSwipeDistanza &&
        tocco.tempoTocco > 0 && tocco.distanzaPercorsa / tocco.tempoTocco > sogliaSwipeVelocita) {
        // The speed is path length over time: 0.1 in 0.2 s is 0.5, above the default 0.2. The
        // direction runs straight from start to end.
        Vector3 direction = tipoInput == TipoInput::World ? tocco.posizioneFinaleWorld - tocco.posizioneInizialeWorld
                                                          : tocco.posizioneFinale - tocco.posizioneIniziale;
        DebugPrint(Cat("Swipe", VectorText(direction)));
        onSwipe.Invoke(direction);
    }

    tocco.tempoFineTocco = static_cast<float>(Time::unscaledTime);
    // Reset before the release event, so its listeners read 0 here; tap listeners still see the
    // duration.
    tocco.tempoTocco = 0;
    premuto = false;
    hasDragged = false;
    tocco.posizioneFinalePreviousTocco = tocco.posizioneFinale;
    Raise(onRelease, "Release");
}

void Touchable::Raise(const EventoTocco& ev, std::string_view name) {
    DebugPrint(name);
    ev.Invoke(tocco);
}

Vector3 Touchable::GetPointerScreenPosition() const {
    // With touches present the mouse is never used as a fallback; an absent finger gives zero.
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == indiceTocco) return {t.position.x, t.position.y, 0};
        return {0, 0, 0};
    }
    if (sorgenteInput != SorgenteInput::TouchOnly && MouseButtonActive()) {
        Vector3 p = Input::mousePosition();
        return {p.x, p.y, 0};
    }
    return {0, 0, 0};
}

Vector3 Touchable::GetPointerNormalizedPosition() const {
    Camera* cam = teleCamera.get();
    if (!cam) return {0, 0, 0};
    Vector3 v = cam->ScreenToViewportPoint(GetPointerScreenPosition());
    // Clamped to 0..1, so a pointer outside the view stays at its edge.
    return {Mathf::Clamp01(v.x), Mathf::Clamp01(v.y), 0};
}

Vector3 Touchable::GetPointerWorldPosition() const {
    Camera* cam = teleCamera.get();
    return cam ? cam->ScreenToWorldPoint(GetPointerScreenPosition()) : Vector3(0, 0, 0);
}

bool Touchable::IsPointerOnUI() const {
    if (Input::touchCount() > 0) {
        if (sorgenteInput == SorgenteInput::MouseOnly) return false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == indiceTocco) return Input::IsPointerOverUI(t.fingerId);
        return false;
    }
    if (MouseButtonActive()) return Input::IsPointerOverUI(Input::MousePointerId(mousePulsante));
    return false;
}

bool Touchable::CheckMouseInput() const {
    return Input::mousePresent();
}

void Touchable::DebugPrint(std::string_view message) const {
    if (DEBUG_ON) Debug::Log(message);
}

}  // namespace game
