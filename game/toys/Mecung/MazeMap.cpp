#include "game/toys/Mecung/MazeMap.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics2d/Rigidbody2D.h"

using namespace engine;

namespace game {

namespace {

void Hide(const Ref<GameObject>& half) {
    if (GameObject* go = half.get(); go && go->activeSelf()) go->SetActive(false);
}

void Show(const std::vector<Ref<GameObject>>& halves, const char* which) {
    if (halves.empty()) {
        Debug::LogWarningf("MazeMap: no ", which, " halves to show");
        return;
    }
    if (GameObject* go = halves[static_cast<size_t>(Random::Index(static_cast<int>(halves.size())))].get())
        go->SetActive(true);
}

}  // namespace

void MazeMap::Start() {
    GeneraPuzzle();
}

void MazeMap::GeneraPuzzle() {
    if (GameObject* ball = pallina.get()) {
        const Vector3 start = partenzaPallina ? partenzaPallina->position() : ball->transform()->position();
        ball->transform()->SetPosition(start);
        if (auto* body = ball->GetComponent<Rigidbody2D>()) {
            body->SetPosition({start.x, start.y});
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);  // a ball still rolling from the last maze is not at rest
        }
    } else {
        Debug::LogWarning("MazeMap: no ball to put back");
    }
    // Both lists in full: a lower half past the upper list's length would stay shown otherwise.
    for (auto& half : pezziSopra) Hide(half);
    for (auto& half : pezziSotto) Hide(half);
    Show(pezziSopra, "upper");
    Show(pezziSotto, "lower");
}

}  // namespace game
