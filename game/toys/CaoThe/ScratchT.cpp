/*
 * Records the pointer as line objects that act as the wiping mask. Update starts a stroke on the
 * press, feeds it points while held and lets go of it on release; masks keeps every copy until
 * NextScratch destroys them.
 */
#include "game/toys/CaoThe/ScratchT.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"

namespace game {

using namespace engine;

Vector3 ScratchT::PointerWorld() const {
    Vector3 p = cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Input::mousePosition();
    p.z = 0;
    return p;
}

void ScratchT::Update() {
    // The release that clicked the next button would show it again at once.
    if (Input::GetMouseButtonUp(0) && nextClickFrame_ != Time::frameCount && buttonNext) buttonNext->SetActive(true);
    if (Input::GetMouseButtonDown(0)) StartStroke();
    if (Input::GetMouseButton(0)) {
        const Vector3 p = PointerWorld();
        const Vector2 p2{p.x, p.y};
        // Skips moves under 0.00001 units (the limit is squared), so a finger at rest adds no
        // points.
        if (glm::dot(p2 - lastPos, p2 - lastPos) < 1e-10f) return;
        if (currentLineRenderer) currentLineRenderer->AddPosition({p.x, p.y, 0});
        lastPos = p2;
    } else {
        currentLineRenderer = nullptr;
    }
}

void ScratchT::StartStroke() {
    if (!mask) {
        Debug::LogWarning("ScratchT: no stroke template");
        return;
    }
    GameObject* stroke = Instantiate(mask.get(), transform());
    stroke->SetActive(true);
    masks.emplace_back(stroke);
    currentLineRenderer = stroke->GetComponent<LineRenderer>();
    if (!currentLineRenderer) return;
    const Vector3 p = PointerWorld();
    // Two equal points give a zero-length line where the finger lands; Update appends from the
    // third on.
    currentLineRenderer->SetPositionCount(2);
    currentLineRenderer->SetPosition(0, p);
    currentLineRenderer->SetPosition(1, p);
}

void ScratchT::NextScratch() {
    for (auto& stroke : masks)
        if (stroke) Destroy(stroke.get());
    masks.clear();
    currentLineRenderer = nullptr;
    if (buttonNext) buttonNext->SetActive(false);
    // If the click is handled before this frame's Update, the frame number keeps the button
    // hidden; if after, the hide above does. The press on the button also began a stroke, cleared
    // here with the rest.
    nextClickFrame_ = Time::frameCount;
}

}  // namespace game
