/*
 * Checks how configured state reaches live objects: by cloning a template tree, by building a
 * prefab from a registered function, and by calling the listeners of an event. Part holds handles
 * both into the template's own subtree and out of it, so after a clone each handle shows whether
 * it was redirected to the copy or left alone. Awake notes the value it saw, which shows that
 * fields are set before an object wakes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

struct Part : Component {
    int value = 1;
    Ref<GameObject> inside;      // points into the copied subtree
    Ref<GameObject> outside;     // points elsewhere
    Ref<Part> sibling;           // component inside the subtree
    std::vector<Ref<Transform>> list;
    Event<int> onHit;
    int awakeValue = -1;
    void Awake() override { awakeValue = value; }
};

// A deleted copy constructor is what makes this component uncopyable. It also suppresses the
// implicit default constructor, so that one has to be declared for AddComponent to build it.
struct NoCopy : Component {
    NoCopy() = default;
    NoCopy(const NoCopy&) = delete;
};

}  // namespace

class Instantiating : public EngineTest {};

TEST_F(Instantiating, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    auto* outsider = GameObject::Create("outsider");
    auto* tmpl = GameObject::Create("template");
    auto* child = GameObject::Create("child", tmpl->transform());
    child->transform()->localPosition = {1, 2, 3};
    auto* p = tmpl->AddComponent<Part>();
    auto* q = child->AddComponent<Part>();
    p->value = 7;
    p->inside = child;
    p->outside = outsider;
    p->sibling = q;
    p->list = {child->transform(), outsider->transform()};
    int hits = 0;
    // The listener holds its handle by value, so the copied listener has one of its own to
    // redirect, while hits is captured by reference and counts the calls of both.
    Ref<Part> captured(q);
    p->onHit.AddSceneListener([captured, &hits](int v) {
        if (captured) hits += v;
    });
    tmpl->SetActive(false);

    GameObject* copy = Instantiate(tmpl, Vector3(10, 0, 0), QuatIdentity());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());  // an inactive template gives an inactive copy
    // The copy wakes only here. The template's own Part woke in AddComponent, when value was still
    // 1, so an awakeValue of 7 below proves that Awake ran anew on the copy.
    copy->SetActive(true);
    auto* cp = copy->GetComponent<Part>();
    Transform* copyChild = copy->transform()->Find("child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->awakeValue, 7);  // fields copied before Awake
    EXPECT_EQ(cp->inside.get(), copyChild->gameObject());
    EXPECT_EQ(cp->outside.get(), outsider);
    EXPECT_EQ(cp->sibling.get(), copyChild->gameObject()->GetComponent<Part>());
    EXPECT_EQ(cp->list[0].get(), copyChild);
    EXPECT_EQ(cp->list[1].get(), outsider->transform());
    EXPECT_EQ(copyChild->position(), Vector3(11, 2, 3));

    // The copied scene listener captured a handle into the subtree: it follows the copy.
    Destroy(q->gameObject());
    cp->onHit.Invoke(2);
    EXPECT_EQ(hits, 2);
    // The handle in this listener is now false, so the 5 is not added; a live target would have
    // made hits 7.
    p->onHit.Invoke(5);
    EXPECT_EQ(hits, 2);  // the template's target is gone
}

TEST_F(Instantiating, UncopyableComponentIsLoggedAndSkipped) {
    auto* tmpl = GameObject::Create("t");
    tmpl->AddComponent<NoCopy>();
    tmpl->AddComponent<Part>();
    GameObject* copy = Instantiate(tmpl);
    EXPECT_EQ(copy->GetComponent<NoCopy>(), nullptr);
    EXPECT_NE(copy->GetComponent<Part>(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Cannot copy component NoCopy"));
}

TEST_F(Instantiating, PrefabBuildsFreshTreeAtPoseAndUnknownPathLogs) {
    Resources::RegisterPrefab("Scene/TEST", [] {
        auto* root = GameObject::Create("TEST");
        // The value is set after AddComponent, yet Awake must see 3, so waking has to wait until
        // the builder is past this line.
        root->AddComponent<Part>()->value = 3;
        GameObject::Create("Child", root->transform());
        return root;
    });
    auto* a = scene().InstantiatePrefab("Scene/TEST", Vector3(0, 1, 0));
    auto* b = scene().InstantiatePrefab("Scene/TEST");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Part>()->awakeValue, 3);
    EXPECT_EQ(a->transform()->position(), Vector3(0, 1, 0));
    EXPECT_EQ(scene().InstantiatePrefab("Scene/NOPE"), nullptr);
    EXPECT_TRUE(log.Contains("Prefab not found: Scene/NOPE"));
}

TEST(Events, SceneAndRuntimeListenersAreToldApart) {
    Event<int> ev;
    std::vector<std::string> got;
    EXPECT_FALSE(ev.HasSceneListeners());
    ev.AddSceneListener([&](int v) { got.push_back("scene" + std::to_string(v)); });
    int id = ev.AddListener([&](int v) { got.push_back("run" + std::to_string(v)); });
    // An exception from a listener is logged and does not leave Invoke.
    ev.AddListener([&](int) { throw std::runtime_error("listener failed"); });
    Debug::SetConsole(false);
    LogCapture cap;
    ev.Invoke(1);
    EXPECT_EQ(got, (std::vector<std::string>{"scene1", "run1"}));
    EXPECT_TRUE(cap.ContainsSubstring("listener failed"));
    ev.RemoveListener(id);
    // Removes runtime listeners only; the scene listener still answers the second Invoke.
    ev.RemoveAllListeners();
    got.clear();
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<std::string>{"scene2"}));
    EXPECT_TRUE(ev.HasSceneListeners());
    EXPECT_EQ(ev.RuntimeListenerCount(), 0);
}
