#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/shell/BannerFeature.h"
#include "game/shell/Controller.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class HomeCarousel : public testsupport::MainSceneTest {
  protected:
    FeatureBannerControl* Carousel() { return home()->featureBannerControl.get(); }
    BannerFeature* Current() {
        auto* c = Carousel();
        return c && c->bnM ? c->bnM->gameObject()->GetComponent<BannerFeature>() : nullptr;
    }
};

// The scene's carousel: a card per toy of this build (none of the test toys is featured),
// one dot per card; it steps on its own and its card opens the toy.
TEST_F(HomeCarousel, CardsOfThisBuildsToysStepAndOpenTheirToy) {
    BootToHome();
    auto* carousel = Carousel();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->bannerPfs.size(), testsupport::kTestToys.size());
    EXPECT_EQ(carousel->nodes.size(), carousel->bannerPfs.size());
    for (size_t i = 0; i < carousel->bannerPfs.size(); ++i)
        EXPECT_EQ(carousel->bannerPfs[i]->gameObject()->GetComponent<BannerFeature>()->nameGame,
                  testsupport::kTestToys[i]);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->nameGame, "BIA");

    ASSERT_TRUE(StepUntil([&] { return Current() && Current()->nameGame == "XUCXAC"; }, 7));
    StepSeconds(0.5);  // settled: dragging is back
    EXPECT_TRUE(carousel->scroll->enabled());
    EXPECT_EQ(carousel->indexNode, 1);

    Current()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([this] { return ToyRunning() && !FakeLoadingShown(); }, 10));
    EXPECT_EQ(home()->nameToySelect, "XUCXAC");
    EXPECT_TRUE(carousel->isNotMove);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
