#pragma once
// Scenes for the 2D physics tests: one physics step per frame (frames of
// exactly the fixed step) and small builders for bodies and colliders.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace testsupport {

class Physics2DTest : public EngineTest {
protected:
    // n physics steps, one per frame.
    void Steps(int n = 1) { engine->StepFrames(n, engine::Time::fixedDeltaTime); }

    engine::GameObject* Make(const std::string& name, engine::Vector2 pos, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->transform()->localPosition = engine::Vector3(pos, 0);
        return go;
    }
    // A static box (no body).
    engine::BoxCollider2D* Ground(engine::Vector2 pos = {0, 0}, engine::Vector2 size = {20, 1}) {
        auto* go = Make("Ground", pos);
        go->tag = "Ground";
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    engine::Rigidbody2D* Ball(engine::Vector2 pos, float radius = 0.5f, const std::string& name = "Ball") {
        auto* go = Make(name, pos);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return go->AddComponent<engine::Rigidbody2D>();
    }
};

// Records every physics callback its object receives, as "Kind:other name".
struct Recorder : engine::Component {
    std::vector<std::string> events;
    std::vector<engine::Collision2D> collisions;  // copies of enter collisions
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        events.push_back("CollisionEnter:" + c.gameObject()->name);
        collisions.push_back(c);
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override { ++stays; (void)c; }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        events.push_back("CollisionExit:" + c.gameObject()->name);
    }
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        events.push_back("TriggerEnter:" + other->gameObject()->name);
        tags.push_back(other->gameObject()->tag);
    }
    void OnTriggerStay2D(engine::Collider2D*) override { ++stays; }
    void OnTriggerExit2D(engine::Collider2D* other) override {
        events.push_back("TriggerExit:" + other->gameObject()->name);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::vector<std::string> tags;
    int stays = 0;
};

}  // namespace testsupport
