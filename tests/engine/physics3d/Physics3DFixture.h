#pragma once
// Small scene builders for the 3D physics tests.
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "support/EngineFixture.h"

namespace testsupport {

class Physics3DTest : public EngineTest {
  protected:
    // Frames of exactly one physics step each.
    void FixedSteps(int n) { engine->StepFrames(n, engine::Time::fixedDeltaTime); }

    // A static box; by default a 20 x 1 x 20 floor whose top is at y = 0.
    engine::GameObject* Box(const std::string& name, engine::Vector3 pos = {0, -0.5f, 0},
                            engine::Vector3 size = {20, 1, 20}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->localPosition = pos;
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }

    engine::Rigidbody* Ball(const std::string& name, engine::Vector3 pos, float radius = 0.5f,
                            float mass = 1) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->localPosition = pos;
        go->AddComponent<engine::SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

}  // namespace testsupport
