/*
 * Turns a tap into a rocket flying along one of several shared paths. Start pairs each path with
 * its busy flag; Update converts the touch to a world x, and Launch draws a path, copies the
 * template, starts the flight tween and marks the path busy. The flag is lowered by a timer,
 * independently of the rocket's own end.
 */
#include "game/toys/TenLua/Rocket.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/TenLua/SplineRk.h"

namespace game {

void Rocket::Start() {
    // A missing path or component still pushes a null, so splineRks[k] keeps belonging to
    // splines[k].
    for (auto& path : splines) splineRks.push_back(path ? path->gameObject()->GetComponent<SplineRk>() : nullptr);
}

void Rocket::Update() {
    if (engine::Input::touchCount() == 0) return;
    touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return;
    if (!cam) {
        engine::Debug::LogWarning("Rocket: no camera to place a launch");
        return;
    }
    posX = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).x;
    engine::Debug::Log(engine::Text(touch.position.x));
    Launch();
}

void Rocket::Launch() {
    if (splines.empty()) {
        engine::Debug::LogWarning("Rocket: no flight paths");
        return;
    }
    const int k = engine::Random::Index(static_cast<int>(splines.size()));
    engine::SplinePath* path = splines[static_cast<size_t>(k)].get();
    SplineRk* busy = static_cast<size_t>(k) < splineRks.size() ? splineRks[static_cast<size_t>(k)].get() : nullptr;
    if (!path || !busy || !rocket) {
        engine::Debug::LogWarning("Rocket: flight path " + std::to_string(k) + " or the rocket is missing");
        return;
    }
    // The tap is dropped rather than retried on another path, so even with other paths free a tap
    // may launch nothing.
    if (busy->isMove) return;

    auto* copy = engine::Instantiate(rocket.get(), {posX, kStartY, 0}, engine::QuatIdentity());
    copy->SetActive(true);
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(sound, false, 0, false);
    // Shifts the whole path sideways, so its points' x values act as offsets from the tap: a point
    // at x 4 with posX 3 lies at 7.
    path->transform()->localPosition = {posX, 0, 0};

    // The flight takes the path as it lies now: moving it for a later rocket leaves this one be.
    std::vector<engine::Vector3> waypoints;
    // Starts at 1 because the copy already stands at the path's beginning, (posX, kStartY).
    for (size_t i = 1; i < path->points.size(); ++i)
        waypoints.push_back(path->transform()->TransformPoint(path->points[i]));
    engine::Ref<engine::GameObject> flying(copy);
    engine::Tween::Path(copy->transform(), std::move(waypoints), kFlightSeconds, path->type, engine::PathOrient::Up2D)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([flying] {
            // The rocket may have been destroyed during its flight, so the reference is tested
            // first.
            if (flying) engine::Destroy(flying.get());
        });
    copy->transform()->SetParent(transform(), true);
    RandomLook(copy);

    // Busy time is shorter than the flight (2 s against 3 s), so a path can be reused while its
    // previous rocket still has a second to go.
    busy->isMove = true;
    engine::Ref<SplineRk> freed(busy);
    Invoke(
        [freed] {
            if (freed) freed->isMove = false;
        },
        kBusySeconds, true);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void Rocket::RandomLook(engine::GameObject* copy) const {
    // Shape and skin are drawn independently, so three of each give nine looks; an empty list
    // leaves the template's own.
    engine::Transform* body = copy->transform()->GetChild(0);
    if (!body) return;
    if (auto* filter = body->gameObject()->GetComponent<engine::MeshFilter>(); filter && !meshs.empty())
        filter->sharedMesh = meshs[static_cast<size_t>(engine::Random::Index(static_cast<int>(meshs.size())))];
    if (auto* renderer = body->gameObject()->GetComponent<engine::MeshRenderer>(); renderer && !texture2Ds.empty())
        if (auto material = renderer->material())
            material->SetMainTexture(
                texture2Ds[static_cast<size_t>(engine::Random::Index(static_cast<int>(texture2Ds.size())))]);
}

}  // namespace game
