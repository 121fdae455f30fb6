/*
 * Runs 800 frames of seeded random edits to bodies, colliders and joints and checks that touch
 * callbacks stay balanced. Each spawned thing carries a Meddler, which counts its open touches as
 * callbacks arrive and may then change the scene from inside the callback. The loop makes one
 * random edit, casts a ray and steps; at the end the faults of all Meddlers are judged together.
 * Loop and callbacks draw from the same Random state, so adding or removing one draw changes the
 * rest of the run.
 */
#include <gtest/gtest.h>

#include <map>

#include "Physics2DFixture.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/SpringJoint2D.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

// Destroys, switches off or moves things from inside physics callbacks, and
// checks every touch it hears of starts before it lasts or ends.
struct Meddler : Component {
    // Shared by all Meddlers, so a fault still counts after the object that noticed it is
    // destroyed. The values also outlive one seed's run, which is why the test sets both to zero
    // first.
    static inline int faults = 0;
    static inline int heard = 0;
    // Keyed by both colliders, because an object with a body also hears the contacts of its child
    // colliders, and two of those can touch the same thing at once.
    std::map<std::pair<const Collider2D*, const Collider2D*>, int> touching;  // (own, other) collisions
    std::map<const Collider2D*, int> triggers;  // by other: a body's colliders share the count
    // The raw pointers used as keys can outlive their colliders. Whether one still exists is asked
    // through this Ref, which tests false once it is gone.
    std::map<const Collider2D*, Ref<Collider2D>> others;
    // Touches still open with a collider that is gone: an exit went missing.
    int Leaks() const {
        // A touch with a living collider may rightly be open when the run ends. Testing open > 0
        // first also matters: Check can create a key with count 0 that has no entry in others, and
        // at() would throw for it.
        int n = 0;
        for (auto& [k, open] : touching)
            if (open > 0 && !others.at(k.second)) ++n;
        for (auto& [k, open] : triggers)
            if (open > 0 && !others.at(k)) ++n;
        return n;
    }
    void Open(const Collision2D& c) {
        ++heard;
        others[c.collider] = c.collider;
        // The old count must be 0, so a second enter without an exit between them finds 1 and is a
        // fault.
        if (touching[{c.otherCollider, c.collider}]++ != 0) ++faults;
    }
    void Check(const Collision2D& c, bool close) {
        // A stay or exit is right only while the count is 1. Closing sets it back to 0, so a
        // repeated exit is a fault and a later enter is not.
        int& n = touching[{c.otherCollider, c.collider}];
        if (n != 1) ++faults;
        if (close) n = 0;
    }
    void Meddle(GameObject* other) {
        // One draw picks at most one change, and 6 to 9 do nothing. The other object may be the
        // ground, so even that can be destroyed or switched off.
        int r = Random::RangeInclusive(0, 9);
        if (r == 0) Destroy(other);
        if (r == 1) other->SetActive(false);
        if (r == 2) Destroy(gameObject());
        if (r == 3) other->transform()->Translate({0.3f, 0, 0});
        if (r == 4)
            if (auto* c = other->GetComponent<Collider2D>()) c->SetIsTrigger(!c->isTrigger());
        if (r == 5) Physics2D::OverlapCircleAll({0, 2}, 3);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The count is updated before Meddle, since destroying or disabling something raises its
        // exit at once and that nested call must find the touch open. Meddle comes last because it
        // may destroy this very object.
        Open(c);
        Meddle(c.gameObject());
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        Check(c, false);
        // A stay can repeat on every step of a touch, so it meddles only about once in 21 calls.
        if (Random::RangeInclusive(0, 20) == 0) Meddle(c.gameObject());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Check(c, true);
        Meddle(c.gameObject());
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++heard;
        ++triggers[other];
        others[other] = other;
        Meddle(other->gameObject());
    }
    void OnTriggerStay2D(Collider2D* other) override {
        if (triggers[other] <= 0) ++faults;
    }
    void OnTriggerExit2D(Collider2D* other) override {
        // Several colliders of one body can be inside the same trigger, so the count may pass 1.
        // Only dropping below 0 shows an exit without its enter.
        if (--triggers[other] < 0) ++faults;
        Meddle(other->gameObject());
    }
};

class Churn2DTest : public Physics2DTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// Seeded churn of bodies, colliders and joints, also from inside callbacks: the
// sanitizers watch memory, the listeners watch that every touch begins once and ends once.
TEST_P(Churn2DTest, EveryTouchBeginsAndEndsOnceWhileObjectsComeAndGo) {
    Random::InitState(static_cast<uint64_t>(GetParam()));
    Meddler::faults = Meddler::heard = 0;
    Ground({0, -1}, {30, 1});
    std::vector<Ref<GameObject>> things;
    auto pick = [&]() -> GameObject* {
        if (things.empty()) return nullptr;
        return things[static_cast<size_t>(Random::Index(static_cast<int>(things.size())))].get();
    };
    for (int frame = 0; frame < 800; ++frame) {
        // Of the 13 values, three create a thing, about 185 times in 800 frames. 11 has no case of
        // its own and falls to the default, which moves g.
        int action = Random::RangeInclusive(-1, 11);
        GameObject* g = pick();
        switch (action) {
            case -1:
            case 0:
            case 1: {
                GameObject* parent = Random::RangeInclusive(0, 3) == 0 ? g : nullptr;
                auto* go = Make("Thing", {Random::Range(-2.f, 2.f), Random::Range(0.f, 3.f)},
                                parent ? parent->transform() : nullptr);
                int shape = Random::RangeInclusive(0, 2);
                Collider2D* c = nullptr;
                if (shape == 0) c = go->AddComponent<CircleCollider2D>();
                if (shape == 1) c = go->AddComponent<CapsuleCollider2D>();
                if (shape == 2) c = go->AddComponent<PolygonCollider2D>();
                c->SetIsTrigger(Random::RangeInclusive(0, 3) == 0);
                // One thing in four gets no body. It then has a bare collider, or belongs to a
                // parent's body if it was given one.
                if (Random::RangeInclusive(0, 3) > 0) {
                    auto* rb = go->AddComponent<Rigidbody2D>();
                    rb->SetBodyType(static_cast<RigidbodyType2D>(Random::RangeInclusive(0, 2)));
                }
                go->AddComponent<Meddler>();
                things.emplace_back(go);
                break;
            }
            case 2:
                if (g) Destroy(g);
                break;
            case 3:
                if (g) g->SetActive(!g->activeSelf());
                break;
            case 4:
                // The range starts at 0, so colliders can shrink to almost nothing and must
                // survive that.
                if (g)
                    g->transform()->localScale = Vector3(Random::Range(0.f, 2.f), Random::Range(0.f, 2.f), 1);
                break;
            case 5:
                if (auto* rb = g ? g->GetComponent<Rigidbody2D>() : nullptr)
                    rb->SetBodyType(static_cast<RigidbodyType2D>(Random::RangeInclusive(0, 2)));
                break;
            case 6:
                if (GameObject* h = pick(); g && h && g != h) {
                    Joint2D* j = Random::RangeInclusive(0, 1)
                                     ? static_cast<Joint2D*>(g->AddComponent<HingeJoint2D>())
                                     : g->AddComponent<SpringJoint2D>();
                    // h may have no body, so the joint can be handed null here.
                    j->SetConnectedBody(h->GetComponent<Rigidbody2D>());
                }
                break;
            case 7:
                if (auto* j = g ? g->GetComponent<Joint2D>() : nullptr) j->SetEnabled(!j->enabled());
                break;
            case 8:
                if (auto* c = g ? g->GetComponent<Collider2D>() : nullptr) c->SetEnabled(!c->enabled());
                break;
            case 9:
                if (GameObject* h = pick(); g && h && g != h)
                    g->transform()->SetParent(Random::RangeInclusive(0, 1) ? h->transform() : nullptr);
                break;
            case 10:
                // Only the body goes. The collider stays on the object and has to carry on without
                // it.
                if (auto* rb = g ? g->GetComponent<Rigidbody2D>() : nullptr) Destroy(rb);
                break;
            default:
                if (g) g->transform()->SetPosition({Random::Range(-3.f, 3.f), Random::Range(0.f, 3.f), 0});
                break;
        }
        // The result is not used. The query sits between the edit and the step, so it has to cope
        // with changes that no step has taken up yet.
        Physics2D::Raycast({-5, 1}, {1, 0});
        Steps(1);
        // Meddlers destroy things during the step too, so dead entries are dropped here before the
        // next pick can choose one.
        std::erase_if(things, [](const Ref<GameObject>& r) { return !r; });
    }
    // Missing exits can only be judged now: a touch whose collider is gone and whose count is
    // still open will never be closed.
    for (auto* m : scene().FindObjectsOfType<Meddler>(true)) Meddler::faults += m->Leaks();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(Meddler::faults, 0);
    EXPECT_GT(Meddler::heard, 100) << "the churn should make many touches";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Churn2DTest, ::testing::Values(1, 2, 3));
