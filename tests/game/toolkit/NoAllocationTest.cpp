// Once running, a held finger on the touch components and on a squeezable mesh
// costs no heap allocation per frame (the whole frame, engine work included).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/Scene.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/HovantaController.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/MeshDeformerInputNew.h"
#include "game/toolkit/MeshDeformerNew.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/TouchableV2.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

namespace {

using namespace engine;
using namespace game;
using testsupport::World;

// Counts the frames on which the squeezed mesh is out of its rest shape.
struct DentWatch : Component {
    // Both pointers are dereferenced in LateUpdate without a null check, so a case has to set them
    // before the first frame is stepped.
    MeshDeformerNew* deformer = nullptr;
    int* heard = nullptr;
    // Adds at most one per frame: the scan returns at the first vertex more than 1e-3 from its
    // rest position. It uses no container of its own, so the watcher adds nothing to the
    // allocation count.
    void LateUpdate() override {
        const auto& v = deformer->vertices();
        for (size_t i = 0; i < v.originalVertices.size(); ++i)
            if (Distance(v.displacedVertices[i], v.originalVertices[i]) > 1e-3f) {
                ++*heard;
                return;
            }
    }
};

class NoAllocation : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographic = true;
        // The services the toolkit calls, registered as the main scene does.
        BuildScope build;
        auto* shell = GameObject::Create("Shell");
        shell->AddComponent<HovantaController>();
        shell->AddComponent<VibrationController>();
        shell->AddComponent<CanvasProcessRelax>();
        shell->AddComponent<RegisteredSingletonInit>();
    }
    void TearDown() override {
        // The helper was built on *engine, so it is released before the base class tears the
        // fixture down.
        input.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<testsupport::InputHelpers> input;

  public:
    // Public because the case lambdas reach it through a plain NoAllocation&, and a derived test
    // class may not touch a protected member through a reference to its base.
    int heard = 0;
};

TEST_F(NoAllocation, HeldFingerAllocatesNothingPerFrame) {
    struct Case {
        const char* name;
        std::function<void(NoAllocation&)> build;
    };
    const Case cases[] = {
        {"Touchable",
         [](NoAllocation& t) {
             auto* pad = GameObject::Create("Pad");
             pad->AddComponent<BoxCollider>()->size = {2, 2, 1};
             auto* touch = pad->AddComponent<Touchable>();
             // The listener captures only a reference and bumps an integer, so what is measured is
             // the toolkit's and the engine's work, not the test's.
             touch->onKeep.AddSceneListener([&t](const Tocco&) { ++t.heard; });
         }},
        {"TouchableV2",
         [](NoAllocation& t) {
             auto* pad = GameObject::Create("Pad");
             pad->AddComponent<BoxCollider>()->size = {2, 2, 1};
             auto* touch = pad->AddComponent<TouchableV2>();
             touch->eventiTocco.onKeep.AddSceneListener([&t](const ToccoV2&) { ++t.heard; });
         }},
        {"squeezable mesh",
         [](NoAllocation& t) {
             auto* ball = GameObject::Create("Squishy");
             ball->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Sphere();
             ball->AddComponent<SphereCollider>();
             auto* deformer = ball->AddComponent<MeshDeformerNew>();
             GameObject::Create("SqueezeInput")->AddComponent<MeshDeformerInputNew>();
             // Heard when the mesh is dented.
             ball->AddComponent<DentWatch>()->deformer = deformer;
             ball->GetComponent<DentWatch>()->heard = &t.heard;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, otherwise a component that never reacted could pass on the count
        // left by the one before.
        heard = 0;
        c.build(*this);
        // One frame between building and pressing lets the new components start before the finger
        // arrives.
        StepFrames(1);
        input->Press(World({0, 0, 0}));
        input->Frames(30);  // running: buffers grown, caches filled
        {
            // The counter lives only in this block, so the press, the warm-up, the release and the
            // clean-up are not measured.
            testsupport::CountAllocations count;
            input->Frames(60);
            EXPECT_EQ(count.count(), 0u);
        }
        // Guards against an empty success: a touch that missed its target would allocate nothing
        // either. The count also includes the warm-up frames, so it shows that the hold was
        // noticed, not that each of the 60 measured frames was.
        EXPECT_GT(heard, 0);
        input->Release();
        // Camera and services stay for the next case. The rest must go, since each case puts its
        // target at the same spot under the finger.
        for (GameObject* g : scene().RootObjects())
            if (g->name != "Main Camera" && g->name != "Shell") Destroy(g);
        StepFrames(1);
    }
}

}  // namespace
