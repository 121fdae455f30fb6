/*
 * Exercises the small toolkit components one at a time: sprite animation, a following shadow,
 * delayed destruction, a bouncing ball, a press button and layer collision switches. Each test
 * builds its objects in code, steps frames or simulated input, and reads the result from the
 * component, the log, the mixer or the vibration count. Where several cases run in one test,
 * counts are compared with their value before the case and the objects are destroyed afterwards,
 * because the engine is shared between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"

#include <memory>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "engine/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/DestroyBuyTime.h"
#include "game/toolkit/GameUtils.h"
#include "game/toolkit/InputEventButton.h"
#include "game/toolkit/LayerCollisions.h"
#include "game/toolkit/Pallina.h"
#include "game/toolkit/ShadowSprite.h"
#include "game/toolkit/SoundManager.h"
#include "game/toolkit/SpriteSheet.h"

using namespace engine;
using namespace game;

namespace {

class SmallComponentsTest : public toolkittest::ToolkitTest {};

TEST_F(SmallComponentsTest, SpriteSheetLoopsFromTheSecondFrame) {
    std::vector<std::shared_ptr<Sprite>> sheet;
    for (const char* n : {"s0", "s1", "s2"}) sheet.push_back(Sprite::Create(n, 10, 10));
    auto* go = GameObject::Create("Flame");
    go->AddComponent<SpriteRenderer>()->sprite = sheet[0];
    auto* anim = go->AddComponent<SpriteSheet>();
    anim->sprites = sheet;
    anim->velocita = 0.1f;

    std::string shown;
    std::vector<double> changes;
    std::shared_ptr<Sprite> last;
    // At 60 frames a second, 28 frames last 0.467 s. With 0.1 s per sprite that is room for five
    // sprites, enough to see the sheet wrap from s2 back to s0.
    for (int i = 0; i < 28; ++i) {  // 0.467 s
        StepFrames(1);
        auto now = go->GetComponent<SpriteRenderer>()->sprite;
        // last starts as null, so the sprite seen after the first frame counts as a change and
        // gives the leading 0.
        if (now != last) {
            // Drops the letter s and keeps the digit, so the order of sprites reads as one short
            // string.
            shown += now->name.substr(1);
            changes.push_back(Time::time);
            last = now;
        }
    }
    EXPECT_EQ(shown, "01201");
    // Begins at the third change: the gap between the first two is left out, and only the later
    // ones must be 0.1 s.
    for (size_t i = 2; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 0.1, 1e-6);
}

TEST_F(SmallComponentsTest, EmptySpriteSheetIsSafe) {
    auto still = Sprite::Create("still", 10, 10);
    auto* go = GameObject::Create("Flame");
    go->AddComponent<SpriteRenderer>()->sprite = still;
    // The sprites list stays empty while the interval is set, so the timer comes due many times in
    // the second that follows with no sprite to pick.
    go->AddComponent<SpriteSheet>()->velocita = 0.05f;
    StepSeconds(1);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite, still);
    EXPECT_EQ(ErrorCount(), 0);
}

// Moves its object in Update, before the shadow's late pass.
class Mover : public Component {
public:
    void Update() override { transform()->localPosition.x += 1; }
};

TEST_F(SmallComponentsTest, ShadowFollowsAParentMovedThisFrame) {
    auto* body = GameObject::Create("Body");
    body->AddComponent<Mover>();
    auto* shadow = GameObject::Create("Shadow")->AddComponent<ShadowSprite>();
    shadow->parent = body->transform();
    shadow->offset = {0.2f, -0.3f, 0};
    StepFrames(3);
    // Three frames move the body to x = 3, and the offset makes it 3.2. A shadow placed before the
    // body's Update would lag a frame and stand at 2.2.
    EXPECT_EQ(shadow->transform()->position(), Vector3(3.2f, -0.3f, 0));
    Destroy(body);
    StepFrames(2);
    EXPECT_EQ(shadow->transform()->position(), Vector3(3.2f, -0.3f, 0));  // stays where it was
}

TEST_F(SmallComponentsTest, DestroyBuyTimeRemovesItsObjectLater) {
    auto* go = GameObject::Create("Spark");
    go->AddComponent<DestroyBuyTime>()->timeDestroy = 0.5f;
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, when the raw
    // pointer may no longer be used.
    Ref<GameObject> spark(go);
    StepSeconds(0.45);
    EXPECT_TRUE(spark);
    // 0.45 s is short of the 0.5 s limit, and these 0.1 s bring the total to 0.55 s, just past it.
    StepSeconds(0.1);
    EXPECT_FALSE(spark);
}

// One impact: the ground's tag decides the pulse, the speed decides the sound, and the two are
// independent. The cases cover each alone and both together.
struct HitCase {
    const char* name;
    const char* tag;
    float speed;
    bool sound, pulse;
};

TEST_F(SmallComponentsTest, PallinaSoundsOnHardHitsAndPulsesOnWalls) {
    MakeShell();
    GameObject::Create("Sound")->AddComponent<SoundManager>();
    auto clip = AudioClip::Create("bonk", 0.2f);
    const HitCase cases[] = {
        {"slow on a wall", "Wall", 1, false, true},
        {"fast on the floor", "Floor", 8, true, false},
        {"fast on a wall", "Wall", 8, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Plays add up over the cases, so only the difference counts. The mixer may not exist
        // before the first case, which is read as zero plays.
        int playsBefore = AudioMixer::Current() ? AudioMixer::Current()->PlayCount("bonk") : 0;
        int pulsesBefore = VibrateCount();
        auto* ground = GameObject::Create("Ground");
        ground->tag = c.tag;
        ground->AddComponent<BoxCollider2D>()->SetSize({6, 1});
        auto* ball = GameObject::Create("Ball");
        // The ground is 1 high and centred on the origin, so its top is at 0.5 and the ball's
        // centre starts 1 above it. Even the slow ball, at 1 unit per second, arrives within the
        // second stepped below.
        ball->transform()->SetPosition({0, 1.5f, 0});
        ball->AddComponent<CircleCollider2D>();
        auto* rb = ball->AddComponent<Rigidbody2D>();
        // Without gravity the ball hits at the speed set below; a fall would speed it up and blur
        // the threshold.
        rb->SetGravityScale(0);
        auto* pallina = ball->AddComponent<Pallina>();
        // The sound threshold lies between the two speeds used: 1 stays silent, 8 is heard.
        pallina->sogliaRumore = 3;
        pallina->suono = clip;
        StepFrames(1);
        rb->SetVelocity({0, -c.speed});
        StepSeconds(1);

        auto* mixer = AudioMixer::Current();
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(mixer->PlayCount("bonk") - playsBefore, c.sound ? 1 : 0);
        if (c.sound) {
            const auto& play = mixer->played().back();
            EXPECT_EQ(play.clip, "bonk");
            EXPECT_NEAR(play.pitch, 1, 0.28f + 1e-4f);  // random spread around 1
            // Volume follows speed / 5. Both audible cases run at 8, which gives 1.6, so the
            // expected value is the clamped 1.
            EXPECT_NEAR(play.volume, std::min(1.f, c.speed / 5), 0.05);  // sources clamp to 1
        }
        EXPECT_EQ(VibrateCount() - pulsesBefore, c.pulse ? 1 : 0);
        // Both are removed before the next case, whose ball would otherwise also meet the old
        // ground.
        Destroy(ground);
        Destroy(ball);
        StepFrames(1);
    }
}

TEST_F(SmallComponentsTest, InputEventButtonRaisesDownAndUp) {
    EventSystem::current();
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* rt = RectTransform::Create("Button", canvas);
    // Anchors at opposite corners with no size delta stretch the button over the whole canvas, so
    // the pixel pressed below lies on it.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<InputEventButton>();
    std::string seen;
    button->down.AddSceneListener([&] { seen += "down "; });
    button->up.AddSceneListener([&] { seen += "up"; });
    StepFrames(1);
    input->Press(testsupport::Pixels(540, 960));
    // Down is raised by the press itself; up must not appear until the release, after three held
    // frames.
    EXPECT_EQ(seen, "down ");
    input->Frames(3);
    input->Release();
    EXPECT_EQ(seen, "down up");

    // A hidden group lets the pointer through.
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    // Hides the group by setting alpha to 0 and also stops it from taking the pointer; the tap
    // below must add nothing to seen.
    GameUtils::Enable(group, false);
    EXPECT_EQ(group->alpha, 0);
    input->Tap(testsupport::Pixels(540, 960));
    EXPECT_EQ(seen, "down up");
    GameUtils::Enable(group, true);
    input->Tap(testsupport::Pixels(540, 960));
    // The string is never cleared and "up" has no trailing space, so the second tap's text joins
    // directly onto the first.
    EXPECT_EQ(seen, "down updown up");
}

// Layer switches last as long as their owner; two toys that switch the same pair (the
// next opened before the last one went) each keep it until the last of them goes.
TEST_F(SmallComponentsTest, LayerCollisionSwitchesGoBackWithTheirOwner) {
    struct Case {
        bool is3D;
        bool before;  // the pair's setting before either owner
    };
    // Both physics worlds are tried with the pair colliding beforehand and with it already
    // ignored. The second kind catches an owner that simply turns collisions back on when it goes.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.is3D ? "3D" : "2D") + (c.before ? ", already off" : ""));
        // The 2D query names the layers in the opposite order to the call that set them, as a pair
        // has no direction.
        auto get = [&] { return c.is3D ? Physics::GetIgnoreLayerCollision(20, 21) : Physics2D::GetIgnoreLayerCollision(21, 20); };
        if (c.is3D)
            Physics::IgnoreLayerCollision(20, 21, c.before);
        else
            Physics2D::IgnoreLayerCollision(20, 21, c.before);
        auto* first = GameObject::Create("First")->AddComponent<LayerCollisions>();
        auto* second = GameObject::Create("Second")->AddComponent<LayerCollisions>();
        c.is3D ? first->Ignore3D(20, 21) : first->Ignore2D(20, 21);
        // Swapped layer order on purpose: both owners must be counted on the same pair.
        c.is3D ? second->Ignore3D(21, 20) : second->Ignore2D(21, 20);
        EXPECT_TRUE(get());
        // The older owner goes first. If each owner just saved the setting and put it back, the
        // first would restore it too early, and the second would later restore the switched state
        // it had found.
        Destroy(first->gameObject());
        StepFrames(1);
        EXPECT_TRUE(get()) << "the second owner still holds the switch";
        Destroy(second->gameObject());
        StepFrames(1);
        EXPECT_EQ(get(), c.before);
        // Back to the default for the cases after this one.
        if (c.is3D)
            Physics::IgnoreLayerCollision(20, 21, false);
        else
            Physics2D::IgnoreLayerCollision(20, 21, false);
    }
}

}  // namespace
