#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/DestroyBuyTime.h"
#include "game/toolkit/Touchable.h"
#include "game/toys/BanTien/Scene.h"
#include "game/toys/BanTien/ShootMoneyController.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

TEST(ShootMoneyRatio, IsTheWholeNumberRatioOfHeightToWidth) {
    EXPECT_EQ(ShootMoneyController::Ratio(1080, 2340), 2);
    EXPECT_EQ(ShootMoneyController::Ratio(1080, 1920), 1);
    EXPECT_EQ(ShootMoneyController::Ratio(1920, 1080), 0);
    EXPECT_EQ(ShootMoneyController::Ratio(0, 1080), 0);
}

class BanTienTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("BANTIEN", "BanTien", &BuildBanTien);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("BANTIEN")) << "the toy never opened";
        gun = controller()->scenaAttiva->GetComponent<ShootMoneyController>();
        ASSERT_NE(gun, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    int Notes() {
        int n = 0;
        for (auto* d : scene().FindObjectsOfType<DestroyBuyTime>()) n += d->gameObject() != gun->dollaPf.get();
        return n;
    }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    bool SoundOn() const { return gun->audioShootMoney->enabled() && gun->audioShootMoney->isPlaying(); }
    bool Locked(int i) const { return gun->iconRewards[static_cast<size_t>(i)]->activeSelf(); }

    std::unique_ptr<testsupport::InputHelpers> input;
    ShootMoneyController* gun = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(BanTienTest, OpensQuietWithTheFirstTextureAndTheOthersLocked) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "BANTIEN");
    EXPECT_EQ(gun->ratio, 1);  // 1080 x 1920
    EXPECT_EQ(gun->materialGun->mainTexture(), gun->texture2Ds[0]);
    EXPECT_FALSE(Locked(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Locked(i)) << i;
    EXPECT_FALSE(SoundOn());
    EXPECT_EQ(Notes(), 0);
    EXPECT_FALSE(gun->dollaPf->activeSelf());
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a held finger pulls the gun to it, fires a banknote every timeShoot
// seconds out of the muzzle with a relax tick each, the cash sound looping; the lift
// turns the sound off the frame after.
TEST_F(BanTienTest, AHeldFingerFiresBanknotesAtASteadyRateAndTheLiftStopsTheSound) {
    Open();
    const Vector3 finger{1.2f, 1, 0};
    const int ticks = Ticks();
    input->Press(World(finger));
    EXPECT_TRUE(SoundOn());
    EXPECT_EQ(Notes(), 1);
    ASSERT_TRUE(gun->lastDollar());
    const Vector3 fired = gun->lastDollar()->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(fired.y, 1);  // out of the muzzle, up the barrel
    EXPECT_EQ(gun->lastDollar()->transform()->parent(), gun->transform());

    input->Frames(59);  // a second held in all
    EXPECT_NEAR(Distance(gun->gun->position(), finger), 0, 1e-3f);
    EXPECT_NEAR(gun->posGun.x, finger.x, 1e-3f);
    EXPECT_NEAR(gun->posGun.y, finger.y, 1e-3f);
    EXPECT_EQ(gun->posGun.z, 0);
    const int fired1s = Notes();
    EXPECT_GE(fired1s, 7);  // one per 0.12 s plus up to a frame or two each
    EXPECT_LE(fired1s, 9);
    EXPECT_EQ(Ticks() - ticks, fired1s);
    EXPECT_TRUE(SoundOn());

    input->Release();
    EXPECT_TRUE(SoundOn());  // the lift's own frame still counts as down
    input->Frames(1);
    EXPECT_FALSE(SoundOn());
    const int after = Notes();
    input->Frames(30);
    EXPECT_EQ(Notes(), after);  // no more notes
    EXPECT_EQ(ToyErrors(), 0);
}

// Each banknote goes by itself after a few seconds, so a held finger can't pile them up.
TEST_F(BanTienTest, BanknotesGoAfterAFewSecondsWhileTheFingerIsHeld) {
    Open();
    input->Hold(World({0, 0, 0}), 8);
    EXPECT_LE(Notes(), static_cast<int>(3 / gun->timeShoot) + 2);
    StepSeconds(3.5);
    EXPECT_EQ(Notes(), 0);
}

// The gun follows the finger at speedMoveGun; the target is on z 0 under any camera.
TEST_F(BanTienTest, TheGunFollowsAtItsSpeedToThePointUnderTheFingerEvenInPerspective) {
    Open();
    const Vector3 start = gun->gun->position();
    input->Press(World({start.x + 3, start.y, 0}));
    EXPECT_NEAR(gun->gun->position().x - start.x, gun->speedMoveGun / 60.f, 1e-3f);
    input->Release();

    // A perspective camera looking at the toy from in front and above.
    auto* camObject = GameObject::Create("Perspective");
    camObject->transform()->SetPosition({0, 3, -12});
    camObject->transform()->LookAt(Vector3(0, 0, 0));
    auto* perspective = camObject->AddComponent<Camera>();
    gun->cam = perspective;
    const Vector3 target{-1, 2, 0};
    const Vector3 screen = perspective->WorldToScreenPoint(target);
    input->Press(testsupport::Pixels(screen.x, screen.y));
    input->Frames(60);
    EXPECT_NEAR(Distance(gun->gun->position(), target), 0, 0.02f);
    input->Release();
    Destroy(camObject);
}

// A drag on the gun turns it: about the up axis by the drag's x times the screen ratio,
// about the right axis by its y. On a landscape screen the ratio is 0.
TEST_F(BanTienTest, ADragOnTheGunTurnsItAndALandscapeScreenCannotTurnItSideways) {
    Open();
    Tocco t;
    t.delta = {0.02f, 0, 0};
    const Quaternion before = gun->gun->rotation();
    gun->Rotate(t);
    EXPECT_GT(Angle(before, gun->gun->rotation()), 0.5f);

    gun->ratio = 0;  // what a landscape screen gives
    const Quaternion sideways = gun->gun->rotation();
    gun->Rotate(t);
    EXPECT_LT(Angle(sideways, gun->gun->rotation()), 1e-3f);
    t.delta = {0, 0.02f, 0};
    gun->Rotate(t);
    EXPECT_GT(Angle(sideways, gun->gun->rotation()), 0.5f);

    // Through the gun's own Touchable.
    gun->ratio = 1;
    const Vector3 on = gun->gun->position();
    const Quaternion q = gun->gun->rotation();
    input->Drag({World(on), World(on + Vector3(1, 0, 0))}, 0.3);
    EXPECT_GT(Angle(q, gun->gun->rotation()), 1);
}

// Under a popup's pause nothing runs: no notes, and the sound already on stays on.
TEST_F(BanTienTest, UnderThePauseNoNoteFliesAndTheSoundStaysAsItWas) {
    Open();
    input->Press(World({0, 0, 0}));
    ASSERT_TRUE(SoundOn());
    home()->isGamePause = true;
    input->Frames(30);
    const int notes = Notes();
    input->Release();
    input->Frames(10);
    EXPECT_TRUE(SoundOn());
    EXPECT_EQ(Notes(), notes);
    home()->isGamePause = false;
    input->Frames(1);
    EXPECT_FALSE(SoundOn());
}

// A locked texture costs its video ("BANTIEN_3" for item 2) and changes nothing until
// the reward; then it is on the gun, its lock gone and its frame white.
TEST_F(BanTienTest, ALockedTextureIsEarnedByItsVideo) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    auto* button = gun->iconRewards[2]->transform()->parent()->gameObject()->GetComponent<Button>();
    button->onClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(gun->materialGun->mainTexture(), gun->texture2Ds[0]);
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_BANTIEN", "BANTIEN_3"), 1);
    EXPECT_EQ(gun->materialGun->mainTexture(), gun->texture2Ds[2]);
    EXPECT_FALSE(Locked(2));
    auto frame = [&](int i) {
        return gun->iconRewards[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Image>()
            ->color;
    };
    EXPECT_EQ(frame(2), Color(1, 1, 1, 1));
    EXPECT_EQ(frame(0), Color(1, 0, 0, 1));
}

// The item offer counts play time: when it opens it pauses the toy, and its reward puts
// the offered texture on the gun.
TEST_F(BanTienTest, TheItemOfferOnPlayTimeHandsOverItsTexture) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(StepUntil([&] { return offer->offerPanel->activeSelf(); }, 200));
    EXPECT_TRUE(home()->isGamePause);
    const int offered = offer->idItemSelect;
    ASSERT_GE(offered, 1);
    offer->btnWatch->onClick.Invoke();
    StepSeconds(5);
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(gun->materialGun->mainTexture(), gun->texture2Ds[static_cast<size_t>(offered)]);
    EXPECT_FALSE(Locked(offered));
}

TEST_F(BanTienTest, LeavingWhileFiringLeavesNothingBehind) {
    Open();
    input->Press(World({0, 0, 0}));
    input->Frames(20);
    ASSERT_GT(Notes(), 0);
    ClickBack();
    input->Release();
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }, 20));
    StepSeconds(4);  // past every note's own timer
    EXPECT_TRUE(scene().FindObjectsOfType<ShootMoneyController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<DestroyBuyTime>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    for (auto* source : scene().FindObjectsOfType<AudioSource>(true))
        EXPECT_FALSE(source->clip && source->clip->name == "CashLoop");
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_EQ(Notes(), 0);
    EXPECT_FALSE(gun->isShoot);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a held finger brings the gun under it and banknotes fly out of
// its muzzle into the space above.
TEST_F(BanTienTest, TheRenderedFrameShowsTheGunUnderTheFingerAndBanknotesFlying) {
    Open();
    testsupport::FrameCheck frames;
    const auto idle = frames.Render("idle");
    const Vector3 finger{1, 0, 0};
    int x = 0, row = 0;
    const Vector3 screen = Camera::main()->WorldToScreenPoint(finger);
    frames.ToFrame(screen.x, screen.y, x, row);
    const testsupport::FrameRect gunArea{x - 30, row - 30, x + 30, row + 30};
    const testsupport::FrameRect above{x - 150, row - 400, x + 150, row - 60};  // rows grow downwards
    input->Press(World(finger));
    input->Frames(40);
    const auto firing = frames.Render("firing");
    EXPECT_GT(testsupport::CompareRegion(idle, firing, gunArea).changedShare, 0.5);
    EXPECT_GT(testsupport::CompareRegion(idle, firing, above).changedShare, 0.01);
    input->Release();
}

}  // namespace
