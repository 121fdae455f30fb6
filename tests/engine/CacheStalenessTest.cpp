// Answers the engine remembers between reads (component lookups, world poses,
// collider shapes) must follow every change made between those reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;

// Empty components that matter only by their type. A Derived also answers a lookup for Base, while
// Other is related to neither, so adding or destroying one must not disturb what is remembered for
// the first two.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// Each N makes a separate component type, which gives a case as many different lookups as it needs
// from one line.
template <int N>
struct Tag : Component {};

// Public names for the stepping calls, so the case lambdas, which are handed a reference to the
// fixture, can let frames pass in the middle of a change.
class CacheStaleness : public testsupport::EngineTest {
  public:
    void Frames(int n) { StepFrames(n); }
    void Seconds(double s) { StepSeconds(s); }
};

// Each case gets a fresh object, asks for both types while it has neither, applies its change and
// compares the answers twice: at once in the same frame, and again after a frame has passed.
TEST_F(CacheStaleness, ComponentLookupsFollowAddsAndDestroys) {
    struct Case {
        const char* name;
        // Reads once (so the answer is remembered), changes the object, then says what to expect.
        std::function<void(GameObject*)> change;
        // A Derived is enough to make this true, since it is a Base as well.
        bool expectBase;
        bool expectDerived;
    };
    const Case cases[] = {
        {"added after a miss", [](GameObject* g) { g->AddComponent<Derived>(); }, true, true},
        {"destroyed mid-frame", [](GameObject* g) {
             g->AddComponent<Derived>();
             (void)g->GetComponent<Base>();
             // Nothing steps between this and the checks, so the lookup has to stop answering as
             // soon as Destroy is called and not when the component is freed.
             Destroy(g->GetComponent<Derived>());
         },
         false, false},
        {"destroyed, the next one answers", [](GameObject* g) {
             // Two components can answer for Base here. Once this first one is destroyed, the
             // lookup must move on to the Derived, which is why both answers are still expected.
             auto* first = g->AddComponent<Base>();
             g->AddComponent<Derived>();
             (void)g->GetComponent<Base>();
             Destroy(first);
         },
         true, true},
        {"other types leave it alone", [](GameObject* g) {
             g->AddComponent<Derived>();
             (void)g->GetComponent<Base>();
             // Added and destroyed within one statement: the object's component list changes
             // twice, yet the Derived found earlier must still be the answer.
             Destroy(g->AddComponent<Other>());
         },
         true, true},
        {"more types looked up than are kept", [](GameObject* g) {
             (void)g->GetComponent<Base>();  // a miss, pushed out by the ones below
             // Added after Base was looked up without result. The rounds below then ask for other
             // types before Base is asked for again, so the old miss must not come back.
             g->AddComponent<Tag<0>>();
             g->AddComponent<Derived>();
             // Eight types are asked for in turn, so in the second round each comes up again after
             // seven others. Tag<0> must be found both times and the remaining seven must stay
             // null.
             for (int round = 0; round < 2; ++round) {
                 EXPECT_NE(g->GetComponent<Tag<0>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<1>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<2>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<3>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<4>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<5>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Tag<6>>(), nullptr);
                 EXPECT_EQ(g->GetComponent<Other>(), nullptr);
             }
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = GameObject::Create(c.name);
        // These two reads put a miss in memory for both types, so a change that adds a component
        // has something stale to overcome.
        EXPECT_EQ(g->GetComponent<Base>(), nullptr);
        EXPECT_EQ(g->GetComponent<Derived>(), nullptr);
        c.change(g);
        EXPECT_EQ(g->GetComponent<Base>() != nullptr, c.expectBase);
        EXPECT_EQ(g->GetComponent<Derived>() != nullptr, c.expectDerived);
        // A lookup that kept a destroyed component would still give a non-null pointer, so finding
        // one is not enough; it has to be alive too.
        if (Base* b = g->GetComponent<Base>()) {
            EXPECT_TRUE(b->IsAlive());
        }
        StepFrames(1);  // the destroyed are freed: lookups stay right
        EXPECT_EQ(g->GetComponent<Base>() != nullptr, c.expectBase);
        if (Base* b = g->GetComponent<Base>()) {
            EXPECT_TRUE(b->IsAlive());
        }
    }
}

// Reads the child's pose once, changes one of the three transforms, then reads the pose by several
// routes with no frame in between. The expected values are in world space, with the angle in
// degrees.
TEST_F(CacheStaleness, WorldPosesFollowEveryChange) {
    struct Case {
        const char* name;
        std::function<void(Transform* parent, Transform* other, Transform* child)> change;
        Vector3 position;
        float angleZ;
        Vector3 scale;
    };
    // parent at (1, 0, 0), other at (0, 5, 0) turned 90 degrees and scaled 2; child at local (1, 0, 0).
    const Case cases[] = {
        {"unchanged", [](Transform*, Transform*, Transform*) {}, {2, 0, 0}, 0, {1, 1, 1}},
        {"parent's field written", [](Transform* p, Transform*, Transform*) { p->localPosition.x = 3; },
         {4, 0, 0}, 0, {1, 1, 1}},
        {"parent turned", [](Transform* p, Transform*, Transform*) { p->SetLocalEulerAngles({0, 0, 90}); },
         {1, 1, 0}, 90, {1, 1, 1}},
        {"parent scaled", [](Transform* p, Transform*, Transform*) { p->localScale = {3, 3, 3}; }, {4, 0, 0}, 0,
         {3, 3, 3}},
        {"child's own field", [](Transform*, Transform*, Transform* c) { c->localPosition = {0, 2, 0}; },
         {1, 2, 0}, 0, {1, 1, 1}},
        {"reparented keeping local", [](Transform*, Transform* o, Transform* c) { c->SetParent(o, false); },
         {0, 7, 0}, 90, {2, 2, 2}},
        {"reparented keeping world", [](Transform*, Transform* o, Transform* c) { c->SetParent(o, true); },
         {2, 0, 0}, 0, {1, 1, 1}},
        {"unparented keeping local", [](Transform*, Transform*, Transform* c) { c->SetParent(nullptr, false); },
         {1, 0, 0}, 0, {1, 1, 1}},
        {"new parent moved after the move",
         [](Transform*, Transform* o, Transform* c) {
             // Under other, the child's local (1, 0, 0) is doubled to 2, turned 90 degrees to (0,
             // 2, 0) and lifted by 5, which gives (0, 7, 0).
             c->SetParent(o, false);
             (void)c->position();
             // The read above remembered y = 7 under the new parent. Moving that parent up by one
             // must give 8, so the child has to follow its current parent and not the one it began
             // with.
             o->localPosition = {0, 6, 0};
         },
         {0, 8, 0}, 90, {2, 2, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* parent = GameObject::Create("parent")->transform();
        parent->localPosition = {1, 0, 0};
        Transform* other = GameObject::Create("other")->transform();
        other->localPosition = {0, 5, 0};
        other->SetLocalEulerAngles({0, 0, 90});
        other->localScale = {2, 2, 2};
        // Its world position starts at (2, 0, 0): the parent's 1 plus its own 1, with no turn or
        // scale in between.
        Transform* child = GameObject::Create("child", parent)->transform();
        child->localPosition = {1, 0, 0};
        (void)child->position();  // remembered before the change
        (void)child->localToWorldMatrix();
        k.change(parent, other, child);
        Vector3 p = child->position();
        EXPECT_NEAR(p.x, k.position.x, 1e-4f);
        EXPECT_NEAR(p.y, k.position.y, 1e-4f);
        EXPECT_NEAR(p.z, k.position.z, 1e-4f);
        // The child's origin sent through TransformPoint must land where position() says, so the
        // two routes to the world pose cannot disagree after a change.
        Vector3 m = child->TransformPoint({0, 0, 0});
        EXPECT_NEAR(m.x, k.position.x, 1e-4f);
        EXPECT_NEAR(m.y, k.position.y, 1e-4f);
        EXPECT_NEAR(child->eulerAngles().z, k.angleZ, 1e-3f);
        // One axis is enough, as the scales used in these cases are the same on x, y and z.
        EXPECT_NEAR(child->lossyScale().x, k.scale.x, 1e-4f);
        // Runs the other way: the new world position must map back to the local origin. An inverse
        // kept from before the change would leave an offset here.
        Vector3 back = child->InverseTransformPoint(p);
        EXPECT_NEAR(back.x, 0, 1e-4f);
        EXPECT_NEAR(back.y, 0, 1e-4f);
        // All three are destroyed by name because some cases move the child away from the parent
        // it was created under.
        Destroy(parent->gameObject());
        Destroy(other->gameObject());
        Destroy(child->gameObject());
        StepFrames(1);
    }
}

// Moves a transform after the shapes were built and queries straight away. No step runs between
// the move and the query, so the query itself has to notice that the collider is no longer where
// it was.
TEST_F(CacheStaleness, CollidersMovedByTheirTransformBetweenQueries) {
    struct Case {
        const char* name;
        bool onBody;   // the box is a child of a body, else a static collider of its own
        std::function<void(Transform* holder, Transform* box)> move;
        // A point that only the moved or scaled box covers, given in world space.
        Vector2 hitAt;
        bool originHit = false;  // the old place still covered
    };
    // The unit box starts at the origin and covers half a unit each way. Scaled to 8 wide it
    // covers x from -4 to 4, so 3.5 is hit and the origin stays covered; the other cases move it
    // by 3 or more and leave the origin free.
    const Case cases[] = {
        {"static box moved", false, [](Transform*, Transform* b) { b->localPosition = {5, 0, 0}; }, {5, 0}},
        {"static box's parent moved", false, [](Transform* h, Transform*) { h->localPosition = {0, 4, 0}; },
         {0, 4}},
        {"static box scaled", false, [](Transform*, Transform* b) { b->localScale = {8, 1, 1}; }, {3.5f, 0}, true},
        {"body moved", true, [](Transform* h, Transform*) { h->localPosition = {-4, 0, 0}; }, {-4, 0}},
        {"child box moved on its body", true, [](Transform*, Transform* b) { b->localPosition = {0, -3, 0}; },
         {0, -3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* holder = GameObject::Create("holder");
        // Kinematic, so gravity does not pull the box off the origin before the first query.
        if (k.onBody) holder->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* box = GameObject::Create("box", holder->transform());
        box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        StepFrames(1);
        ASSERT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);  // shapes remembered where they were
        // The holder and the box are both passed because the move may be made on either one; the
        // box has to follow its parent as well as its own fields.
        k.move(holder->transform(), box->transform());
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}) != nullptr, k.originHit);
        Collider2D* hit = Physics2D::OverlapPoint(k.hitAt);
        // Comparing the object and not just the pointer against null rules out an answer from some
        // other collider.
        EXPECT_TRUE(hit && hit->gameObject() == box);
        Destroy(holder);
        StepFrames(1);
    }
}

// A body on a root object is followed from the local pose it was last seen at:
// every way code moves it between steps must still reach the body and its shape.
TEST_F(CacheStaleness, BodiesFollowTheirTransformBetweenSteps) {
    // Every case starts with a unit box at the origin on a root object. The move is looked at
    // twice: by queries before any step has run on the final pose, then by the body's own position
    // after two more frames.
    struct Case {
        const char* name;
        bool falls;  // dynamic under gravity (its pose written back by each step), else kinematic
        std::function<void(CacheStaleness&, Transform* body)> move;
        Vector2 bodyAt;
        // Kept apart from bodyAt because a scaled box is best probed away from its centre: at 8
        // wide it still sits at (0, 0) but reaches 3.5.
        float hitX;              // the box covers (hitX, bodyAt.y)
        bool originHit = false;  // the box still covers the origin
    };
    const Case cases[] = {
        {"moved by its local position", false, [](CacheStaleness&, Transform* t) { t->localPosition = {5, 0, 0}; },
         {5, 0}, 5},
        {"moved after physics placed it", true,
         [](CacheStaleness& s, Transform* t) {
             // Lets the falling body's pose be written to the transform a few times, so the pose
             // set next has to win over one that physics wrote itself.
             s.Frames(5);
             t->localPosition = {-4, 2, 0};
         },
         {-4, 2}, -4},
        {"scaled", false, [](CacheStaleness&, Transform* t) { t->localScale = {8, 1, 1}; }, {0, 0}, 3.5f, true},
        {"put under a parent that then moves", false,
         [](CacheStaleness& s, Transform* t) {
             Transform* parent = GameObject::Create("parent")->transform();
             t->SetParent(parent);
             // This frame lets the world see the body under its new parent. Only then does the
             // parent move, while the body's own local pose stays as it was, so comparing the
             // local pose alone would miss the move to y = 4.
             s.Frames(1);
             parent->localPosition = {0, 4, 0};
         },
         {0, 4}, 0},
        {"taken from a parent and moved", false,
         [](CacheStaleness& s, Transform* t) {
             Transform* parent = GameObject::Create("parent")->transform();
             parent->localPosition = {0, 4, 0};
             // Keeping the local pose puts the body at (0, 4, 0), where the parent is.
             t->SetParent(parent, false);
             s.Frames(1);
             t->SetParent(nullptr);
             // A frame after each change of parent makes the world take in both, under the parent
             // and back at the root, before the local position is written. At the root that local
             // position is the world position, hence (3, 0).
             s.Frames(1);
             t->localPosition = {3, 0, 0};
         },
         {3, 0}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* body = GameObject::Create("body");
        auto* rb = body->AddComponent<Rigidbody2D>();
        if (!k.falls) rb->SetBodyType(RigidbodyType2D::Kinematic);
        body->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        StepFrames(2);
        k.move(*this, body->transform());
        // Queried before the next step: the old place must be given up at the same time as the new
        // one is taken.
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}) != nullptr, k.originHit);
        Collider2D* hit = Physics2D::OverlapPoint({k.hitX, k.bodyAt.y});
        EXPECT_TRUE(hit && hit->gameObject() == body);
        StepFrames(2);
        EXPECT_NEAR(rb->position().x, k.bodyAt.x, 1e-4f);
        // The wider tolerance on y leaves room for the dynamic body, which falls a little during
        // the two frames; x has nothing to move it.
        EXPECT_NEAR(rb->position().y, k.bodyAt.y, 0.1f);
        // Destroys by root and not by name, because some cases create a parent the loop knows
        // nothing about.
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// Each step checks a collider's shape against what it was built from; a root
// one on its own body is checked from its local scale alone, so these change
// which body it is on, and where it sits, before it is scaled.
TEST_F(CacheStaleness, ShapesFollowTheirScaleWhereverTheirBodyIs) {
    // The change rearranges bodies and parents and leaves the box at the origin at its old size.
    // The loop then scales it up and back down, so what is tested is whether the scale is still
    // followed from the new arrangement.
    struct Case {
        const char* name;
        bool bodyOnObject;  // starts with a body on the collider's own object
        bool child;         // starts under the parent
        std::function<void(CacheStaleness&, GameObject* box, GameObject* parent)> change;
    };
    // Gives an object a body that gravity leaves alone. The cases that use it capture it by
    // reference, so it has to be declared before the list and in the same scope.
    auto kinematic = [](GameObject* g) { g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic); };
    const Case cases[] = {
        {"on its body's object", true, false, [](CacheStaleness&, GameObject*, GameObject*) {}},
        {"static", false, false, [](CacheStaleness&, GameObject*, GameObject*) {}},
        {"body taken away", true, false,
         [](CacheStaleness& s, GameObject* box, GameObject*) {
             Destroy(box->GetComponent<Rigidbody2D>());
             // The frame lets the collider settle as a static one before it is scaled.
             s.Frames(1);
         }},
        {"body given to a static one", false, false,
         [&](CacheStaleness& s, GameObject* box, GameObject*) {
             kinematic(box);
             s.Frames(1);
         }},
        {"body moved to the parent", true, true,
         [&](CacheStaleness& s, GameObject* box, GameObject* parent) {
             // The body goes from the box to its parent within one frame, so the collider has to
             // end up on a body that is not on its own object.
             Destroy(box->GetComponent<Rigidbody2D>());
             kinematic(parent);
             s.Frames(1);
         }},
        {"taken from under its parent's body", false, true,
         [&](CacheStaleness& s, GameObject* box, GameObject* parent) {
             kinematic(parent);
             s.Frames(1);
             // No frame follows, unlike in the other changes: the scale is written while the last
             // step still saw the box under the parent's body.
             box->transform()->SetParent(nullptr);
         }},
        {"taken from under its parent's body onto its own", false, true,
         [&](CacheStaleness& s, GameObject* box, GameObject* parent) {
             kinematic(parent);
             s.Frames(1);
             box->transform()->SetParent(nullptr);
             // The box leaves one body and gets another before the next step, so that step has
             // both a new parent and a new body to take in.
             kinematic(box);
             s.Frames(1);
         }},
    };
    for (const Case& k : cases) {
        // Runs each arrangement twice, as there are two moments at which a scale change can be
        // noticed: when a query comes first, or when a step comes before the query.
        for (bool byStep : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (byStep ? " (seen by a step)" : " (seen by a query)"));
            GameObject* parent = GameObject::Create("parent");
            GameObject* box = GameObject::Create("box", k.child ? parent->transform() : nullptr);
            if (k.bodyOnObject) kinematic(box);
            box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
            StepFrames(2);
            k.change(*this, box, parent);
            // The unit box ends at x = 0.5, so this point has to be free; without this check the
            // hit below would prove nothing about the scale.
            ASSERT_EQ(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
            // Half of 8 is 4, so the box now reaches past 3.5.
            box->transform()->localScale = {8, 1, 1};
            if (byStep) StepFrames(1);
            Collider2D* hit = Physics2D::OverlapPoint({3.5f, 0});
            EXPECT_TRUE(hit && hit->gameObject() == box);
            // Back to the first size: a shape that can only grow, or is refreshed once, would
            // still cover the point.
            box->transform()->localScale = {1, 1, 1};
            if (byStep) StepFrames(1);
            EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
            // The box is destroyed by itself too, since it may not be under the parent, either
            // from the start or after the change.
            Destroy(parent);
            Destroy(box);
            StepFrames(1);
        }
    }
}

// The layer is read each step: a floor moved to a layer the ball ignores lets it through.
TEST_F(CacheStaleness, LayersFollowTheirObjectBetweenSteps) {
    for (bool onBody : {false, true}) {
        SCOPED_TRACE(onBody ? "floor on a body" : "static floor");
        // Set up before the fall, while both objects are still on layers that collide, so only the
        // later change of layer can make a difference.
        Physics2D::IgnoreLayerCollision(0, 9, true);
        GameObject* floor = GameObject::Create("floor");
        if (onBody) floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->localPosition = {0, 2, 0};
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* rb = ball->AddComponent<Rigidbody2D>();
        Seconds(2);
        // The floor is 1 thick and centred on the origin, so its top is at 0.5; with a radius of
        // 0.5 the ball's centre comes to rest at 1.0.
        EXPECT_NEAR(rb->position().y, 1.0f, 0.05f);  // resting on the floor
        // A plain field write on the floor alone, made while the ball is already resting there: an
        // existing touch has to be dropped, not just a new one refused.
        floor->layer = 9;
        Seconds(1);
        EXPECT_LT(rb->position().y, 0.f);  // fell through
        // The rule was made for a pair of layers and not for these two objects, so destroying them
        // does not undo it; it would otherwise carry over to the next round and to later tests.
        Physics2D::IgnoreLayerCollision(0, 9, false);
        Destroy(floor);
        Destroy(ball);
        StepFrames(1);
    }
}

// Counts only touches whose other side is named "floor": the comparison adds 1 or 0. The balls are
// named "ball", so touches between them would not be counted.
struct FloorTouches : Component {
    int enters = 0, exits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { enters += c.collider->gameObject()->name == "floor"; }
    void OnCollisionExit2D(const Collision2D& c) override { exits += c.collider->gameObject()->name == "floor"; }
};

// Each collider keeps the touches it is in, so taking one out ends exactly its
// touches: the balls on a floor hear the floor leave once each, and a ball taken
// out leaves the other ball's touch going.
TEST_F(CacheStaleness, TouchesEndWithTheColliderTakenOut) {
    // Two balls rest on one floor, then either the floor or the first ball is taken out of the
    // touch in some way. The counts are totals from the start, so the first landing is already one
    // enter.
    struct Case {
        const char* name;
        bool floorGoes;  // else the first ball goes
        std::function<void(CacheStaleness&, GameObject* gone)> takeOut;
        int enters, exits;  // heard by each ball that stays
    };
    const Case cases[] = {
        {"floor switched off", true,
         [](CacheStaleness&, GameObject* g) { g->GetComponent<Collider2D>()->SetEnabled(false); }, 1, 1},
        {"floor switched off, on and destroyed", true,
         [](CacheStaleness& s, GameObject* g) {
             // Switching off ends the first touch, and switching on again starts a second one for
             // balls that never left their place. Destroying the floor ends that one too, which
             // makes two enters and two exits.
             g->GetComponent<Collider2D>()->SetEnabled(false);
             s.Frames(1);
             g->GetComponent<Collider2D>()->SetEnabled(true);
             // Three frames give the new touch time to be reported before the floor is destroyed;
             // otherwise there would be no second exit to hear.
             s.Frames(3);
             Destroy(g);
         },
         2, 2},
        // Its object still hears for it: the touches go on through the rebuild.
        {"floor given a body of its own", true,
         [](CacheStaleness&, GameObject* g) {
             g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
         },
         1, 0},
        {"ball destroyed", false, [](CacheStaleness&, GameObject* g) { Destroy(g); }, 1, 0},
        {"ball's body taken away", false,
         [](CacheStaleness&, GameObject* g) { Destroy(g->GetComponent<Rigidbody2D>()); }, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* floor = GameObject::Create("floor");
        floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        FloorTouches* heard[2];
        GameObject* balls[2];
        for (int i = 0; i < 2; ++i) {
            balls[i] = GameObject::Create("ball");
            // Puts the balls at x = -1.5 and 1.5, too far apart to touch each other. At y = 1.2
            // the lowest point is at 0.7, a drop of 0.2 to the floor's top at 0.5.
            balls[i]->transform()->localPosition = {i * 3.f - 1.5f, 1.2f, 0};
            balls[i]->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
            balls[i]->AddComponent<Rigidbody2D>();
            heard[i] = balls[i]->AddComponent<FloorTouches>();
        }
        Seconds(1);
        // Both balls must have landed exactly once before the change, or the totals below would
        // not mean what the cases say.
        ASSERT_EQ(heard[0]->enters, 1);
        ASSERT_EQ(heard[1]->enters, 1);
        k.takeOut(*this, k.floorGoes ? floor : balls[0]);
        StepFrames(3);
        // Starts at 1 when the first ball is the one taken out: it may have been freed, and its
        // counter with it.
        for (int i = k.floorGoes ? 0 : 1; i < 2; ++i) {
            EXPECT_EQ(heard[i]->enters, k.enters) << "ball " << i;
            EXPECT_EQ(heard[i]->exits, k.exits) << "ball " << i;
        }
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// The 3D twin of the 2D test above, with downward rays in place of point queries. Each case is
// checked by rays before the world steps again, then by the body's position after two frames.
TEST_F(CacheStaleness, Bodies3DFollowTheirTransformBetweenSteps) {
    struct Case {
        const char* name;
        // Turns gravity on. Without it the body is still dynamic here, unlike the 2D test's
        // kinematic one, but nothing moves it.
        bool falls;
        std::function<void(CacheStaleness&, Transform* body)> move;
        Vector3 bodyAt;
        float hitX, top;         // a ray straight down at hitX meets the box's top at this height
        bool originHit = false;  // a ray straight down at x = 0 meets the box
    };
    const Case cases[] = {
        {"moved by its local position", false, [](CacheStaleness&, Transform* t) { t->localPosition = {5, 0, 0}; },
         {5, 0, 0}, 5, 0.5f},
        {"moved after physics placed it", true,
         [](CacheStaleness& s, Transform* t) {
             s.Frames(5);
             t->localPosition = {-4, 2, 0};
         },
         {-4, 2, 0}, -4, 2.5f},
        {"scaled", false, [](CacheStaleness&, Transform* t) { t->localScale = {8, 2, 1}; }, {0, 0, 0}, 3.5f, 1, true},
        {"put under a parent that then moves", false,
         [](CacheStaleness& s, Transform* t) {
             Transform* parent = GameObject::Create("parent")->transform();
             t->SetParent(parent);
             s.Frames(1);
             // The box rises to y = 4 with its top at 4.5. It stays on x = 0, so the ray down the
             // middle still meets it, where the 2D test's point at the origin comes up empty.
             parent->localPosition = {0, 4, 0};
         },
         {0, 4, 0}, 0, 4.5f, true},
        {"taken from a parent and moved", false,
         [](CacheStaleness& s, Transform* t) {
             Transform* parent = GameObject::Create("parent")->transform();
             parent->localPosition = {0, 4, 0};
             t->SetParent(parent, false);
             s.Frames(1);
             t->SetParent(nullptr);
             s.Frames(1);
             t->localPosition = {3, 0, 0};
         },
         {3, 0, 0}, 3, 0.5f},
    };
    // Starts at y = 20, above the highest top in the cases (4.5), so the first thing met is the
    // top face.
    auto down = [](float x) { return Ray(Vector3(x, 20, 0), Vector3(0, -1, 0)); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* body = GameObject::Create("body");
        body->AddComponent<BoxCollider>()->size = {1, 1, 1};
        auto* rb = body->AddComponent<Rigidbody>();
        rb->useGravity = k.falls;
        StepFrames(2);
        k.move(*this, body->transform());
        RaycastHit hit;
        // The same hit is filled again by the next ray, so only the second result is read; the
        // ASSERT there keeps an unfilled one from being used.
        EXPECT_EQ(Physics::Raycast(down(0), hit), k.originHit);
        ASSERT_TRUE(Physics::Raycast(down(k.hitX), hit));
        EXPECT_EQ(hit.collider->gameObject(), body);
        EXPECT_NEAR(hit.point.y, k.top, 1e-3f);
        StepFrames(2);
        EXPECT_NEAR(rb->position().x, k.bodyAt.x, 1e-4f);
        // Looser on y than on x for the falling body, which drops a little more during the two
        // frames.
        EXPECT_NEAR(rb->position().y, k.bodyAt.y, 0.1f);
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// The worlds remember that nobody listens to a touch; a listener that comes later
// (added, or reached by a collider moved under its body) must still hear it.
struct Hears : Component {
    // One counter for both worlds, so the test below reads the same field whether it runs in 2D or
    // 3D.
    int stays = 0;
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnCollisionStay(const Collision&) override { ++stays; }
};
// Gives the other side a listener from inside a callback.
struct GivesHears : Component {
    // Enter alone would not do: the component may be added when the touch has long begun, and then
    // only the stay callbacks are left to give the listener.
    void OnCollisionEnter2D(const Collision2D& c) override { Give(c.collider->gameObject()); }
    void OnCollisionStay2D(const Collision2D& c) override { Give(c.collider->gameObject()); }
    void OnCollisionEnter(const Collision& c) override { Give(c.gameObject); }
    void OnCollisionStay(const Collision& c) override { Give(c.gameObject); }
    void Give(GameObject* g) {
        // The callbacks repeat for as long as the touch lasts, so without this test the other
        // object would collect a new listener each time.
        if (!g->GetComponent<Hears>()) g->AddComponent<Hears>();
    }
};

// Lets a ball rest on the floor for some frames with no listener on either, then makes one appear
// in different ways, and wants it to hear a touch that began before it was there.
TEST_F(CacheStaleness, TouchesReachListenersThatCameLater) {
    // A ball on a floor with nobody listening; then a listener comes.
    struct Case {
        const char* name;
        bool ballBody;  // the ball has a body of its own, else only a collider
        std::function<void(GameObject* floor, GameObject* ball, GameObject* holder)> change;
        bool holderHears;  // the holder hears it, else the ball
    };
    // In the third case the ball is a bare collider until it is put under the holder. It then
    // belongs to the holder's body, so the touch has to be reported to the Hears that has been on
    // the holder from the start.
    const Case cases[] = {
        {"added to the ball", true, [](GameObject*, GameObject* b, GameObject*) { b->AddComponent<Hears>(); }, false},
        {"given by the floor's handler", true,
         [](GameObject* f, GameObject*, GameObject*) { f->AddComponent<GivesHears>(); }, false},
        // No component changes: only the collider's new body says someone listens.
        {"on a body the ball's collider is moved under", false,
         [](GameObject*, GameObject* b, GameObject* h) { b->transform()->SetParent(h->transform()); }, true},
    };
    // The same cases run against both physics worlds, as each has its own callbacks and has to
    // notice late listeners for itself.
    for (bool threeD : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (threeD ? " (3D)" : " (2D)"));
            GameObject* floor = GameObject::Create("floor");
            // With a thickness of 1 this puts the floor's top at y = 0, and the ball of radius 0.5
            // at y = 0.5 touches it from the first frame without falling.
            floor->transform()->localPosition = {0, -0.5f, 0};
            GameObject* ball = GameObject::Create("ball");
            ball->transform()->localPosition = {0, 0.5f, 0};
            // A listening body without colliders of its own.
            GameObject* holder = GameObject::Create("holder");
            // At the ball's own position, so moving the ball under it does not carry the ball away
            // from the floor.
            holder->transform()->localPosition = {0, 0.5f, 0};
            holder->AddComponent<Hears>();
            if (threeD) {
                floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
                ball->AddComponent<SphereCollider>()->radius = 0.5f;
                if (k.ballBody) ball->AddComponent<Rigidbody>();
                // No gravity, and no collider to rest on, so the holder would otherwise drop away
                // before the ball is attached to it.
                holder->AddComponent<Rigidbody>()->useGravity = false;
            } else {
                floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
                ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
                if (k.ballBody) ball->AddComponent<Rigidbody2D>();
                holder->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            }
            StepFrames(6);  // nobody hears the touch
            k.change(floor, ball, holder);
            StepFrames(6);
            // In the handler case this component exists only if the floor's callback ran, so the
            // null check covers that half as well.
            auto* h = (k.holderHears ? holder : ball)->GetComponent<Hears>();
            ASSERT_NE(h, nullptr);
            // How many stays come in six frames is left open; one is proof that the touch is no
            // longer treated as unheard.
            EXPECT_GT(h->stays, 0);
            for (GameObject* g : scene().RootObjects()) Destroy(g);
            StepFrames(1);
        }
    }
}

// Reads a stretched child's rectangle once, then changes something above it and reads again. The
// child itself is not resized in any case, so each new size has to come down from its ancestors.
TEST_F(CacheStaleness, RectanglesFollowTheirParentsAndLayouts) {
    struct Case {
        const char* name;
        // parent 400 x 200 and other 100 x 50 at the root; child stretched over parent with a 10 px inset.
        std::function<void(CacheStaleness&, RectTransform* parent, RectTransform* other, RectTransform* child)> change;
        Vector2 childSize;
    };
    // The inset takes 20 off each axis, so 400 x 200 gives 380 x 180. Setting both of the parent's
    // anchors to one corner keeps that size: with no distance between them, sizeDelta alone
    // decides.
    const Case cases[] = {
        {"unchanged", [](CacheStaleness&, RectTransform*, RectTransform*, RectTransform*) {}, {380, 180}},
        {"parent resized by a tween",
         [](CacheStaleness& t, RectTransform* p, RectTransform*, RectTransform*) {
             Tween::SizeDelta(p, {200, 100}, 0.1f);
             // Twice the tween's length, so it has ended at 200 x 100 and the child is 180 x 80.
             t.Seconds(0.2);
         },
         {180, 80}},
        {"reparented under another rectangle",
         [](CacheStaleness&, RectTransform*, RectTransform* o, RectTransform* c) {
             // Now inset in a 100 x 50 rectangle, which leaves 80 x 30.
             c->transform()->SetParent(o->transform(), false);
         },
         {80, 30}},
        {"grandparent stretches the parent",
         [](CacheStaleness&, RectTransform* p, RectTransform* o, RectTransform*) {
             p->transform()->SetParent(o->transform(), false);
             (void)p->rect();
             // The parent's own rectangle was read just above, under its new parent. Stretching
             // makes it 100 x 50 like the rectangle above it, so the change has to pass through
             // two levels to give 80 x 30.
             p->Stretch();
         },
         {80, 30}},
        {"parent's anchors moved apart", [](CacheStaleness&, RectTransform* p, RectTransform*,
                                            RectTransform*) { p->SetAnchors({0, 0}, {0, 0}); },
         {380, 180}},
        {"sized by a layout group",
         [](CacheStaleness& t, RectTransform* p, RectTransform*, RectTransform*) {
             auto* row = RectTransform::Create("row");
             row->SetSizeDelta({600, 300});
             auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
             // The row controls its children's size and expands them, and the parent is its only
             // child, so the parent becomes 600 x 300 and the child 580 x 280.
             layout->childControlWidth = layout->childControlHeight = true;
             layout->childForceExpandWidth = layout->childForceExpandHeight = true;
             p->transform()->SetParent(row->transform(), false);
             // The layout sets the sizes during frames, not when the parent is moved, so the case
             // has to let some pass.
             t.Frames(2);
         },
         {580, 280}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* parent = RectTransform::Create("parent");
        parent->SetSizeDelta({400, 200});
        auto* other = RectTransform::Create("other");
        other->SetSizeDelta({100, 50});
        auto* child = RectTransform::Create("child", parent);
        child->Stretch();
        // Stretched anchors turn the offsets into insets: 10 from the lower corner and, being
        // negative, 10 inwards from the upper one.
        child->SetOffsetMin({10, 10});
        child->SetOffsetMax({-10, -10});
        (void)child->rect();  // remembered before the change
        k.change(*this, parent, other, child);
        EXPECT_NEAR(child->rect().width, k.childSize.x, 1e-3f);
        EXPECT_NEAR(child->rect().height, k.childSize.y, 1e-3f);
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// The scene stops calling a step a component lacks; everything else about who runs holds.
TEST_F(CacheStaleness, StepsRunForEveryComponentThatHasThem) {
    // Only the late and fixed steps: its empty Update is dropped after the first frame.
    struct LateOnly : Component {
        int lates = 0, fixed = 0;
        void LateUpdate() override { ++lates; }
        void FixedUpdate() override { ++fixed; }
    };
    // Counts its updates and can act in the middle of a frame through a hook, which is how a case
    // destroys or adds a component while the scene is still going through its updates.
    struct Updater : Component {
        std::shared_ptr<int> updates = std::make_shared<int>(0);  // outlives the component
        std::function<void(Updater&)> then;
        void Update() override {
            ++*updates;
            if (then) then(*this);
        }
    };
    struct Case {
        const char* name;
        // Gets the first and the second updater, in the order they were created.
        std::function<void(CacheStaleness&, Updater*, Updater*)> change;
        int aRuns, bRuns;  // Updates from the change to three frames after it
    };
    const Case cases[] = {
        {"unchanged", [](CacheStaleness&, Updater*, Updater*) {}, 3, 3},
        {"disabled for a frame",
         [](CacheStaleness& t, Updater* a, Updater*) {
             // Off for one frame in which the second still runs: the first gets only the three
             // frames that follow, the second 1 + 3 = 4.
             a->SetEnabled(false);
             t.Frames(1);
             a->SetEnabled(true);
         },
         3, 4},
        {"destroyed by an earlier one mid-frame",
         [](CacheStaleness&, Updater* a, Updater* b) {
             // The first updater runs earlier in the frame, so the second is destroyed before its
             // turn and must not run even once more, though it is not freed yet.
             a->then = [b](Updater& self) {
                 Destroy(b);
                 self.then = nullptr;
             };
         },
         3, 0},
        {"one added mid-frame",
         [](CacheStaleness&, Updater* a, Updater*) {
             // The newcomer must wait for the next frame, so of the three frames it gets two; the
             // loop at the end of the test checks that.
             a->then = [](Updater& self) {
                 auto* added = GameObject::Create("added")->AddComponent<Updater>();
                 added->name = "added";
                 self.then = nullptr;
             };
         },
         3, 3},
        {"object hidden for two frames",
         [](CacheStaleness& t, Updater*, Updater* b) {
             b->gameObject()->SetActive(false);
             // Two frames without the second updater, then three with both: 5 and 3.
             t.Frames(2);
             b->gameObject()->SetActive(true);
         },
         5, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* late = GameObject::Create("late")->AddComponent<LateOnly>();
        auto* a = GameObject::Create("a")->AddComponent<Updater>();
        auto* b = GameObject::Create("b")->AddComponent<Updater>();
        Frames(2);  // every step tried: the ones a component lacks are known
        // Copies of the shared counters, so they can be read after a case has destroyed the
        // component that owned one.
        std::shared_ptr<int> aRuns = a->updates, bRuns = b->updates;
        const int a0 = *aRuns, b0 = *bRuns, lates0 = late->lates, fixed0 = late->fixed;
        k.change(*this, a, b);
        // Taken after the change, because some changes run frames of their own; from here exactly
        // three late updates are due.
        const int lates1 = late->lates;
        Frames(3);
        EXPECT_EQ(*aRuns - a0, k.aRuns);
        EXPECT_EQ(*bRuns - b0, k.bRuns);
        EXPECT_EQ(late->lates - lates1, 3);
        EXPECT_GT(late->lates, lates0);
        // Only growth is asked for: how many fixed steps fall into a frame is not what this test
        // pins down.
        EXPECT_GT(late->fixed, fixed0);
        // Finds something only in the case that adds a component mid-frame; the two original
        // updaters have no such name.
        for (auto* u : scene().FindObjectsOfType<Updater>())
            if (u->name == "added") EXPECT_EQ(*u->updates, 2);  // from the frame after it came
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// Searches by type remember their lists until a component is added or freed.
TEST_F(CacheStaleness, SearchesByTypeFollowAddsAndDestroys) {
    // Fills the remembered lists with one Derived, changes the scene and searches again with each
    // form of the call, first in the same frame and then once a frame has passed.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> change;  // after a search found one Derived on the object
        int active, all;                          // then found: active ones, inactive included
    };
    // A hidden object drops out of the active count but stays in the full one, hence 0 and 1. A
    // plain Base is no Derived, so adding one leaves the answer at 1.
    const Case cases[] = {
        {"unchanged", [](GameObject*) {}, 1, 1},
        {"another added", [](GameObject* g) { GameObject::Create("more")->AddComponent<Derived>(); (void)g; }, 2, 2},
        {"destroyed mid-frame", [](GameObject* g) { Destroy(g->GetComponent<Derived>()); }, 0, 0},
        {"object hidden", [](GameObject* g) { g->SetActive(false); }, 0, 1},
        {"a base-type one added", [](GameObject* g) { g->AddComponent<Base>(); }, 1, 1},
        {"other types leave it alone", [](GameObject* g) { g->AddComponent<Other>(); }, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* g = GameObject::Create("holder");
        g->AddComponent<Derived>();
        // Both the list and the single search are run before the change, so each has an old answer
        // it could wrongly repeat.
        ASSERT_EQ(scene().FindObjectsOfType<Derived>().size(), 1u);
        ASSERT_NE(scene().FindObjectOfType<Derived>(), nullptr);
        k.change(g);
        EXPECT_EQ(static_cast<int>(scene().FindObjectsOfType<Derived>().size()), k.active);
        EXPECT_EQ(static_cast<int>(scene().FindObjectsOfType<Derived>(true).size()), k.all);
        EXPECT_EQ(scene().FindObjectOfType<Derived>() != nullptr, k.active > 0);
        // The form with a condition must agree with the one without when the condition accepts
        // everything.
        EXPECT_EQ(scene().FindObjectOfType<Derived>([](Derived*) { return true; }) != nullptr, k.active > 0);
        StepFrames(1);  // freed ones leave the lists
        EXPECT_EQ(static_cast<int>(scene().FindObjectsOfType<Derived>(true).size()), k.all);
        for (GameObject* r : scene().RootObjects()) Destroy(r);
        StepFrames(1);
    }
}

// A group's sizes are shared while the layouts are read; a change below must still show above.
TEST_F(CacheStaleness, NestedLayoutSizesFollowTheirChildren) {
    // A column is fitted round a row, and the row is sized by its cells. Each case changes
    // something at the bottom or in the row and expects the new width at the top.
    struct Case {
        const char* name;
        std::function<void(HorizontalLayoutGroup*, std::vector<RectTransform*>&)> change;
        float fittedWidth;  // of the column fitted round the row
    };
    // Two cells of 100 and a gap of 20 make 220. One widened to 150 gives 270; with one hidden its
    // gap goes too, leaving 100; a gap of 50 gives 250; a third cell of 30 brings a second gap, so
    // 230 + 40 = 270.
    const Case cases[] = {
        {"unchanged", [](HorizontalLayoutGroup*, std::vector<RectTransform*>&) {}, 220},
        {"a cell widened", [](HorizontalLayoutGroup*, std::vector<RectTransform*>& c) { c[0]->SetSizeDelta({150, 40}); },
         270},
        {"a cell hidden",
         [](HorizontalLayoutGroup*, std::vector<RectTransform*>& c) { c[1]->gameObject()->SetActive(false); }, 100},
        {"the row's spacing changed", [](HorizontalLayoutGroup* row, std::vector<RectTransform*>&) { row->spacing = 50; },
         250},
        {"a cell added",
         [](HorizontalLayoutGroup* row, std::vector<RectTransform*>&) {
             RectTransform::Create("more", row->rectTransform())->SetSizeDelta({30, 40});
         },
         270},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RectTransform* column = RectTransform::Create("column");
        auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The column passes its own width on to the row, which is why both are expected to measure
        // the same at the end.
        v->childControlWidth = true;
        v->childForceExpandWidth = v->childForceExpandHeight = false;
        auto* fit = column->gameObject()->AddComponent<ContentSizeFitter>();
        // Makes the column as wide as its content prefers, so the width has to travel from the
        // cells through the row to here.
        fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        RectTransform* rowRect = RectTransform::Create("row", column);
        auto* row = rowRect->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // Without expansion the cells keep their own widths, and the row's preferred width is just
        // their sum and the gaps.
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        row->spacing = 20;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 2; ++i) {
            cells.push_back(RectTransform::Create("cell" + std::to_string(i), rowRect));
            cells.back()->SetSizeDelta({100, 40});
        }
        Frames(2);
        // The starting width has to be settled before the change, or a later 220 in the unchanged
        // case would say little.
        ASSERT_NEAR(column->rect().width, 220, 1e-3f);
        k.change(row, cells);
        Frames(2);
        EXPECT_NEAR(column->rect().width, k.fittedWidth, 1e-3f);
        // The width found going up has to come back down as well: the row must be given what the
        // column was fitted to.
        EXPECT_NEAR(rowRect->rect().width, k.fittedWidth, 1e-3f);
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// A layout left alone while nothing it reads changed must still follow every change.
TEST_F(CacheStaleness, LayoutsFollowWhatTheyPlace) {
    // What a case may change: the row itself, the layout that places the children, and the
    // children in order.
    struct Rig {
        RectTransform* row;
        HorizontalLayoutGroup* layout;
        std::vector<RectTransform*> kids;  // three 100 x 50 children
    };
    // Adds a child to the row during its first Update, after the frame's pointer pass.
    struct AddsChildInUpdate : Component {
        RectTransform* row = nullptr;
        void Update() override {
            // Cleared after the first run, so one child is added however many frames follow.
            if (!row) return;
            RectTransform::Create("late", row)->SetSizeDelta({40, 50});
            row = nullptr;
        }
    };
    struct Case {
        const char* name;
        std::function<void(CacheStaleness&, Rig&)> change;
        // Left edges of the children in the row (NAN: not checked), then of any added later.
        std::vector<float> lefts;
    };
    // With three children 100 wide and no gap or padding the left edges are 0, 100 and 200.
    // Padding of 30 shifts them all, a gap of 10 adds up to 110 and 220, and a hidden middle child
    // lets the third slide to 100.
    const Case cases[] = {
        {"unchanged", [](CacheStaleness& t, Rig&) { t.Frames(1); }, {0, 100, 200}},
        {"first child widened by a tween",
         [](CacheStaleness& t, Rig& r) {
             // Once the tween has ended the first child is 160 wide, which pushes the others to
             // 160 and 260.
             Tween::SizeDelta(r.kids[0], {160, 50}, 0.1f);
             t.Seconds(0.2);
         },
         {0, 160, 260}},
        {"padding changed",
         [](CacheStaleness& t, Rig& r) {
             r.layout->padding.left = 30;
             t.Frames(1);
         },
         {30, 130, 230}},
        {"spacing changed",
         [](CacheStaleness& t, Rig& r) {
             r.layout->spacing = 10;
             t.Frames(1);
         },
         {0, 110, 220}},
        {"middle child hidden",
         [](CacheStaleness& t, Rig& r) {
             r.kids[1]->gameObject()->SetActive(false);
             t.Frames(1);
         },
         {0, NAN, 100}},
        {"child moved by hand is put back",
         [](CacheStaleness& t, Rig& r) {
             // Nothing the layout reads as a size has changed here, only the place it gave the
             // child, and one frame has to be enough to restore it.
             r.kids[0]->transform()->localPosition.x += 55;
             t.Frames(1);
         },
         {0, 100, 200}},
        {"child controlled by its layout element",
         [](CacheStaleness& t, Rig& r) {
             r.layout->childControlWidth = true;
             for (RectTransform* k : r.kids) k->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
             // Lets the layout settle with 100 for each child first, so the change to 70 that
             // follows is seen by a layout already at rest.
             t.Frames(1);
             r.kids[0]->gameObject()->GetComponent<LayoutElement>()->preferredWidth = 70;
             t.Frames(1);
         },
         {0, 70, 170}},
        {"child added during a frame",
         [](CacheStaleness& t, Rig& r) {
             // The child appears during this single frame's updates and still has to be placed in
             // it, after the three others at 300.
             GameObject::Create("adder")->AddComponent<AddsChildInUpdate>()->row = r.row;
             t.Frames(1);
         },
         {0, 100, 200, 300}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        r.row = RectTransform::Create("row");
        r.row->SetSizeDelta({600, 100});
        r.layout = r.row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // The children keep the sizes they were given, so a left edge depends only on widths, gap
        // and padding.
        r.layout->childControlWidth = r.layout->childControlHeight = false;
        r.layout->childForceExpandWidth = r.layout->childForceExpandHeight = false;
        for (int i = 0; i < 3; ++i) {
            r.kids.push_back(RectTransform::Create("kid" + std::to_string(i), r.row));
            r.kids.back()->SetSizeDelta({100, 50});
        }
        Frames(2);  // placed, then left alone
        k.change(*this, r);
        // The first three keep their places, which the expected edges rely on; children a case has
        // added are put after them.
        std::vector<RectTransform*> all = r.kids;
        for (Transform* ch : r.row->transform()->children())
            if (auto* rt = ch->gameObject()->GetComponent<RectTransform>();
                rt && std::find(all.begin(), all.end(), rt) == all.end())
                all.push_back(rt);
        ASSERT_EQ(all.size(), k.lefts.size());
        for (size_t i = 0; i < all.size(); ++i) {
            // NAN equals nothing, so comparing with it would fail; it marks a hidden child whose
            // place does not matter.
            if (std::isnan(k.lefts[i])) continue;
            // localPosition is where the child's pivot is, and rect().x leads from a pivot to the
            // left edge. With centred pivots in the 600 wide row, a child 100 wide at -250 gives
            // -250 - 50 + 300 = 0.
            float left = all[i]->transform()->localPosition.x + all[i]->rect().x - r.row->rect().x;
            EXPECT_NEAR(left, k.lefts[i], 1e-3f) << "child " << i;
        }
        for (GameObject* g : scene().RootObjects()) Destroy(g);
        StepFrames(1);
    }
}

// The UI's kept draw list (for the renderer and the pointers) must follow every change
// to the tree and to what it was made from.
class UiListStaleness : public uitest::UiTest {
  public:
    using UiTest::canvas;
    using UiTest::Down;
    // Public, like the names taken over above, so the case lambdas can use it through the fixture
    // reference they get.
    void Seconds(double s) { StepSeconds(s); }
};

// After each change the list is checked in three ways: what a pointer would hit at the point, with
// which alpha "high" is drawn, and which canvas sorts it. A graphic can be drawn and still not be
// hit, so the answers are kept apart.
TEST_F(UiListStaleness, DrawListFollowsTheTreeAndItsSettings) {
    // Canvas (order 0) holds "low"; "Top" (order 1) holds a group object with "high"
    // over the same point. Each case reads the list first, so it is kept, then changes.
    struct Rig {
        Canvas* top;
        Image* low;
        Image* high;
        CanvasGroup* group;
    };
    // Disables the graphic in its Update, after the frame's pointers used the list.
    struct DisablesInUpdate : Component {
        Graphic* target = nullptr;
        void Update() override {
            if (target) target->SetEnabled(false);
            target = nullptr;
        }
    };
    struct Case {
        const char* name;
        std::function<void(UiListStaleness&, Rig&)> change;
        const char* hit;     // the topmost object at the point
        float highAlpha;     // "high"'s alpha in the list, -1 when it is not drawn
        const char* canvas;  // the canvas that sorts "high"
    };
    // "Top" at order 1 lies over Canvas at 0, so "high" is hit first. Raising Canvas to 2 turns
    // that round without changing what is drawn: alpha stays 1 and "Top" still sorts "high".
    const Case cases[] = {
        {"unchanged", [](UiListStaleness&, Rig&) {}, "high", 1, "Top"},
        {"canvas sort order changed", [](UiListStaleness& t, Rig&) { t.canvas->sortingOrder = 2; }, "low", 1,
         "Top"},
        {"group alpha changed by a tween",
         [](UiListStaleness& t, Rig& r) {
             // The tween's two functions hold this reference and test it before use, so they do
             // nothing to a group that has gone.
             Ref<CanvasGroup> g(r.group);
             Tween::To([g] { return g ? g->alpha : 0.f; }, [g](float a) { if (g) g->alpha = a; }, 0.25f, 0.1f)
                 .SetTarget(r.group);
             t.Seconds(0.2);
         },
         "high", 0.25f, "Top"},
        {"group stops blocking", [](UiListStaleness&, Rig& r) { r.group->blocksRaycasts = false; }, "low", 1, "Top"},
        {"group ignores its parents", [](UiListStaleness&, Rig& r) {
             // A second group further up, on the "Top" object, halves the alpha. The list is read
             // while that holds, so the 0.5 is remembered before the group stops listening to its
             // parents and the alpha returns to 1.
             r.group->gameObject()->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
             (void)UISystem::Current()->Items();
             r.group->ignoreParentGroups = true;
         },
         "high", 1, "Top"},
        {"graphic disabled mid-frame",
         [](UiListStaleness& t, Rig& r) {
             GameObject::Create("disabler")->AddComponent<DisablesInUpdate>()->target = r.high;
             // Presses on the point so the pointers use the list in the same frame whose updates
             // then disable the graphic; the list must not keep it for the check that follows.
             t.Down(540, 960);
         },
         "low", -1, ""},
        {"graphic destroyed", [](UiListStaleness&, Rig& r) { Destroy(r.high); }, "low", -1, ""},
        {"graphic's rectangle destroyed", [](UiListStaleness&, Rig& r) { Destroy(r.high->rectTransform()); }, "low", 1,
         "Top"},
        {"graphic moved off the point", [](UiListStaleness&, Rig& r) { r.high->transform()->localPosition.x += 300; },
         "low", 1, "Top"},
        {"group object turned away", [](UiListStaleness&, Rig& r) {
             // Seen edge-on, a rectangle turned 90 degrees covers no width and cannot be hit,
             // though it stays in the list with its alpha.
             r.group->transform()->localRotation = AngleAxis(90, Vector3(0, 1, 0));
         },
         "low", 1, "Top"},
        {"group object turned partly", [](UiListStaleness&, Rig& r) {
             // The cosine of 60 degrees is 0.5, so the 100 wide graphic looks 50 wide and still
             // covers the point.
             r.group->transform()->localRotation = AngleAxis(60, Vector3(0, 1, 0));
         },
         "high", 1, "Top"},
        {"object hidden", [](UiListStaleness&, Rig& r) { r.group->gameObject()->SetActive(false); }, "low", -1, ""},
        {"reparented into the lower canvas",
         [](UiListStaleness& t, Rig& r) { r.group->transform()->SetParent(t.canvas->transform(), true); }, "high", 1,
         "Canvas"},
        {"nested canvas starts sorting on its own",
         [](UiListStaleness&, Rig& r) {
             auto* nested = r.group->gameObject()->AddComponent<Canvas>();
             // Without overrideSorting this order has no effect yet, and the list is read in that
             // state. Once the flag is set, -5 puts the group's content below Canvas at 0, so
             // "low" is hit.
             nested->sortingOrder = -5;
             (void)UISystem::Current()->Items();
             nested->overrideSorting = true;
         },
         "low", 1, "high"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        // Both graphics are centred on the point that is tested; this one is larger, so it is
        // still there when "high" is out of the way.
        r.low = Box("low", canvas, 540, 960, 400, 400);
        r.top = Canvas::Create("Top");
        r.top->sortingOrder = 1;
        auto* holder = RectTransform::Create("holder", r.top);
        holder->Stretch();
        r.group = holder->gameObject()->AddComponent<CanvasGroup>();
        r.high = Box("high", holder, 540, 960, 100, 100);
        r.high->gameObject()->name = "high";
        StepFrames(1);
        // Makes sure "high" is on top to begin with, and has the list made before the change.
        ASSERT_EQ(UISystem::Current()->RaycastAll({540, 960}).front().gameObject.get(), r.high->gameObject());
        k.change(*this, r);
        // Only the nested canvas case has a canvas on this object. Renaming it lets that case name
        // the sorter it expects.
        if (Canvas* nested = r.group->gameObject()->GetComponent<Canvas>()) nested->gameObject()->name = "high";
        auto hits = UISystem::Current()->RaycastAll({540, 960});
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject->name, k.hit);
        // These stay as they are when the loop does not find "high", which is how the cases write
        // "not drawn".
        float alpha = -1;
        std::string sortedBy;
        for (const UIDrawItem& item : UISystem::Current()->DrawList())
            if (item.graphic == r.high) {
                alpha = item.alpha;
                sortedBy = item.canvas->gameObject()->name;
            }
        EXPECT_NEAR(alpha, k.highAlpha, 1e-6f);
        EXPECT_EQ(sortedBy, k.canvas);
        // The graphic's own idea of its canvas must agree with the list. It is asked only while
        // the graphic is drawn, as a case may have destroyed it.
        if (k.highAlpha >= 0) EXPECT_EQ(r.high->canvas()->gameObject()->name, k.canvas);
        // Drops the press one of the cases makes, so it does not reach into the next one.
        pointers.clear();
        // The fixture's canvas is used by all the cases, so it stays; its children are removed one
        // by one below and its order is put back.
        for (GameObject* g : scene().RootObjects())
            if (g != canvas->gameObject()) Destroy(g);
        for (Transform* ch : canvas->transform()->children()) Destroy(ch->gameObject());
        canvas->sortingOrder = 0;
        StepFrames(1);
    }
}

// Widgets remember the canvas groups above them; a change to those groups must show.
TEST_F(UiListStaleness, InteractionFollowsTheGroupsAbove) {
    // Each case asks the button once while it is interactable, changes the groups above it and
    // asks again in the same frame. A frame later the state the button shows has to agree.
    struct Case {
        const char* name;
        // outer holds inner holds the button; outer has a group; asked once before.
        std::function<void(GameObject* outer, GameObject* inner, Button*)> change;
        bool interactable;
    };
    const Case cases[] = {
        {"unchanged", [](GameObject*, GameObject*, Button*) {}, true},
        {"group above made non-interactable",
         [](GameObject* o, GameObject*, Button*) { o->GetComponent<CanvasGroup>()->interactable = false; }, false},
        {"group added in between",
         [](GameObject*, GameObject* i, Button*) { i->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"a nearer group ignores the outer one",
         [](GameObject* o, GameObject* i, Button* b) {
             o->GetComponent<CanvasGroup>()->interactable = false;
             i->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
             // Asked while the inner group shuts the outer one out, so a yes is remembered; once
             // the inner group lets its parents count again, the outer one's no must come through.
             EXPECT_TRUE(b->IsInteractable());
             i->GetComponent<CanvasGroup>()->ignoreParentGroups = false;
         },
         false},
        {"non-interactable group disabled",
         [](GameObject* o, GameObject*, Button* b) {
             o->GetComponent<CanvasGroup>()->interactable = false;
             // Makes the button remember a no first, so switching the group off has an old answer
             // to overturn.
             EXPECT_FALSE(b->IsInteractable());
             o->GetComponent<CanvasGroup>()->SetEnabled(false);
         },
         true},
        {"non-interactable group destroyed",
         [](GameObject* o, GameObject*, Button* b) {
             o->GetComponent<CanvasGroup>()->interactable = false;
             EXPECT_FALSE(b->IsInteractable());
             // Unlike switching off, this takes the group away altogether; the check after it runs
             // before any frame has passed, so a group that is destroyed but perhaps not freed
             // must no longer count.
             Destroy(o->GetComponent<CanvasGroup>());
         },
         true},
        {"moved out from under the group",
         [](GameObject* o, GameObject*, Button* b) {
             o->GetComponent<CanvasGroup>()->interactable = false;
             EXPECT_FALSE(b->IsInteractable());
             // At the root there is no group above the button any more, so nothing holds it back.
             b->transform()->SetParent(nullptr);
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* outer = RectTransform::Create("outer", canvas)->gameObject();
        outer->AddComponent<CanvasGroup>();
        auto* inner = RectTransform::Create("inner", outer->GetComponent<RectTransform>())->gameObject();
        auto* button = Box("button", inner->GetComponent<RectTransform>(), 540, 960, 100, 100)
                           ->gameObject()
                           ->AddComponent<Button>();
        StepFrames(1);
        EXPECT_TRUE(button->IsInteractable());
        k.change(outer, inner, button);
        EXPECT_EQ(button->IsInteractable(), k.interactable);
        StepFrames(1);
        // IsInteractable answers on request, while the shown state is brought up to date in a
        // frame; both have to follow the groups.
        EXPECT_EQ(button->currentState() != Selectable::State::Disabled, k.interactable);
        // A button moved to the root is its own root and would not go with the outer object, so it
        // has to be destroyed by itself.
        Destroy(button->transform()->root()->gameObject() == canvas->gameObject() ? outer : button->gameObject());
        Destroy(outer);
        StepFrames(1);
    }
}

}  // namespace
