#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Color32.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

// The fortune cookie as the player meets it on the real home screen: the offer that
// opens with the home screen, its own OPEN button, the video, the crack popup.
class FortuneCookiesScene : public testsupport::MainSceneTest {
protected:
    GameObject* Offer() { return home()->PopUpFortuneCookies.get(); }
    GameObject* Crack() { return home()->PopUpCrackEnjoy.get(); }
    GameObject* Find(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A finger on the middle of a UI object (the popup canvases draw in screen pixels).
    void TapOn(GameObject* go) {
        ASSERT_NE(go, nullptr);
        Vector3 corners[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(corners);
        input->Tap(Pixels((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2));
    }
    void BootToOffer() {
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        BootToHome();
        StepSeconds(1);
        ASSERT_TRUE(Offer()->activeInHierarchy()) << "no cookie offered at the first opening";
    }
    std::unique_ptr<testsupport::InputHelpers> input;
};

TEST_F(FortuneCookiesScene, TheOfferShowsItsCookieAndTheOpenButtonCracksIt) {
    BootToOffer();
    EXPECT_TRUE(home()->iconVdCookies->activeInHierarchy());
    EXPECT_FALSE(Find(Offer(), "Panel/Message")->GetComponent<UIText>()->text.empty());

    // The player sees a golden cookie on the offer's panel.
    testsupport::FrameCheck frames;
    auto offerFrame = frames.Render("offer");
    const auto cookie = frames.AreaOf(Find(Offer(), "Panel/Cookie"));
    ASSERT_GT(cookie.x1 - cookie.x0, 50);
    EXPECT_GT(testsupport::ShareNear(offerFrame, cookie, Color32(ArtCatalogue::Get("circle_gold")->color)), 0.3);

    AudioMixer::Current()->ClearRecord();
    TapOn(Find(Offer(), "Panel/BtnOpen"));
    ASSERT_TRUE(StepUntil([this] { return Crack()->activeInHierarchy(); }, 10)) << "the video never rewarded";
    EXPECT_FALSE(Offer()->activeInHierarchy());
    EXPECT_EQ(CountEvent("ads_viewed", "FortuneCookies"), 1);

    // The message is one of the remote list's, the buttons wait for the opening, the crack sounds.
    const std::string message = home()->txtContentFortuneCookies->text;
    bool known = false;
    for (const auto& entry : remote()->fortuneCookiesDatas) known |= entry.message == message;
    EXPECT_TRUE(known) << message;
    GameObject* enjoy = Find(Crack(), "Panel/BtnEnjoy");
    EXPECT_FALSE(enjoy->activeSelf());
    StepSeconds(0.7);
    EXPECT_EQ(AudioMixer::Current()->PlayCount("Crack"), 1);
    EXPECT_FALSE(enjoy->activeSelf());
    StepSeconds(0.6);
    EXPECT_TRUE(enjoy->activeSelf());
    EXPECT_TRUE(Find(Crack(), "Panel/BtnClose")->activeSelf());
    auto crackFrame = frames.Render("crack");
    EXPECT_GT(testsupport::ShareNear(crackFrame, frames.AreaOf(Find(Crack(), "Panel/Cookie")),
                                     Color32(ArtCatalogue::Get("circle_gold")->color)),
              0.2);

    TapOn(enjoy);
    EXPECT_FALSE(Crack()->activeInHierarchy());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FortuneCookiesScene, TheCloseButtonPutsTheOfferOff) {
    BootToOffer();
    TapOn(Find(Offer(), "Panel/BtnClose"));
    EXPECT_FALSE(Offer()->activeInHierarchy());
    EXPECT_FALSE(Crack()->activeInHierarchy());
    EXPECT_GT(data()->gameData.fortuneCookiesTimeStap, 0);
}

}  // namespace
