#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/Tachkeo/CandyCell.h"
#include "game/toys/Tachkeo/CandyCollider.h"
#include "game/toys/Tachkeo/Scene.h"
#include "game/toys/Tachkeo/TachKeoController.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kToy = "TACHKEO";

class TachkeoTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Tachkeo", &BuildTachkeo);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(ctrl(), nullptr);
        ASSERT_EQ(Cells().size(), 4u);
    }

    TachKeoController* ctrl() const { return FindObjectOfType<TachKeoController>(); }
    std::vector<CandyCell*> Cells() const { return FindObjectsOfType<CandyCell>(); }
    CandyCell* Cell(int i) const {
        for (CandyCell* c : Cells())
            if (c->gameObject()->name == "Cell" + std::to_string(i)) return c;
        return nullptr;
    }
    Rigidbody* Body(int i) const { return Cell(i)->gameObject()->GetComponent<Rigidbody>(); }
    std::vector<GameObject*> Bits(int i) const {
        std::vector<GameObject*> out;
        for (int k = 0; k < Cell(i)->transform()->childCount(); ++k)
            out.push_back(Cell(i)->transform()->GetChild(k)->gameObject());
        return out;
    }
    std::vector<LineRenderer*> Lines() const { return FindObjectsOfType<LineRenderer>(); }  // the template is inactive
    testsupport::At At(const GameObject* go) const { return World(go->transform()->position()); }
    // The finger along a cell's outline, bit by bit, back to the first.
    std::vector<testsupport::At> Outline(int i) const {
        std::vector<testsupport::At> path;
        for (GameObject* bit : Bits(i)) path.push_back(At(bit));
        path.push_back(path.front());
        return path;
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (auto& e : log.Entries())
            if (e.text == text) ++n;
        return n;
    }

};

TEST_F(TachkeoTest, OpensWithEveryCellHeldUpAndWhole) {
    Open();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Body(i)->useGravity) << i;
        EXPECT_EQ(Cell(i)->colliders.size(), Bits(i).size()) << i;
        EXPECT_GE(Bits(i).size(), 10u) << i;
    }
    EXPECT_FALSE(ctrl()->isMove);
    EXPECT_TRUE(Lines().empty());
    StepSeconds(1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Cell(i)->transform()->position().y, Body(i)->position().y, 1e-5f);
    EXPECT_EQ(ErrorCount(), 0);
}

// Tracing a whole outline draws one line along it, carves every bit and drops the cell
// into the tray, where it stays; the other cells stay up.
TEST_F(TachkeoTest, TracingAShapesOutlineCarvesItOut) {
    Open();
    const float y0 = Cell(1)->transform()->position().y;
    input->Drag(Outline(1), 2.0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_GT(Lines()[0]->positionCount(), static_cast<int>(Bits(1).size()));
    for (GameObject* bit : Bits(1)) EXPECT_FALSE(bit->activeSelf()) << bit->name;
    EXPECT_TRUE(Cell(1)->colliders.empty());
    EXPECT_GE(Logged("Remove: Bit0"), 1);
    StepSeconds(2);
    EXPECT_TRUE(Body(1)->useGravity);
    const float y = Cell(1)->transform()->position().y;
    EXPECT_LT(y, y0 - 4);
    EXPECT_GT(y, -4.5f);  // resting on the tray
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(Body(i)->useGravity) << i;
        EXPECT_EQ(Cell(i)->colliders.size(), Bits(i).size()) << i;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// A resting finger adds no line points but carves the bit under it.
TEST_F(TachkeoTest, ARestingFingerCarvesWithoutDrawing) {
    Open();
    GameObject* bit = Bits(2)[3];
    input->Press(At(bit));
    input->Frames(10);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->positionCount(), 1);
    EXPECT_FALSE(bit->activeSelf());
    EXPECT_EQ(Cell(2)->colliders.size(), Bits(2).size() - 1);
    input->Release();
}

// Sliding from one cell into the next ends the first line and starts a second at the entry.
TEST_F(TachkeoTest, TwoCellsGiveTwoLines) {
    Open();
    const Vector3 a = Cell(0)->transform()->position(), b = Cell(1)->transform()->position();
    input->Drag({World(a), World(b)}, 0.6);
    ASSERT_EQ(Lines().size(), 2u);
    LineRenderer* second =
        Lines()[0]->positionCount() > 0 && Lines()[0]->GetPosition(0).x > 0 ? Lines()[0] : Lines()[1];
    EXPECT_NEAR(second->GetPosition(0).x, b.x - 0.97f, 0.15f);
    EXPECT_NEAR(second->GetPosition(0).y, b.y, 0.05f);
    EXPECT_FALSE(ctrl()->isMove);  // the lifted finger left the cell
}

// A cell falls the frame after its last bit goes, whether the trace ray or the pointer
// entering the bit took it; a bit already gone changes nothing.
TEST_F(TachkeoTest, ACellFallsTheFrameAfterItsLastBit) {
    struct Case {
        const char* way;
        bool byTrace;
    };
    for (const Case& c : {Case{"trace", true}, Case{"enter", false}}) {
        SCOPED_TRACE(c.way);
        Open();
        std::vector<GameObject*> bits = Bits(3);
        for (size_t k = 1; k < bits.size(); ++k) Cell(3)->Remove(bits[k]);
        Cell(3)->Remove(bits[1]);
        StepFrames(2);
        ASSERT_EQ(Cell(3)->colliders.size(), 1u);
        EXPECT_FALSE(Body(3)->useGravity);
        if (c.byTrace) {
            input->Press(At(bits[0]));
        } else {
            bits[0]->GetComponent<CandyCollider>()->OnMouseEnter();
            EXPECT_TRUE(bits[0]->activeSelf());  // it shows until the trace reaches it
            EXPECT_EQ(Logged("Enter"), 1);
        }
        EXPECT_TRUE(Cell(3)->colliders.empty());
        const float y = Cell(3)->transform()->position().y;
        StepFrames(1);
        EXPECT_TRUE(Body(3)->useGravity);
        StepFrames(2);
        EXPECT_LT(Cell(3)->transform()->position().y, y);
        if (c.byTrace) input->Release();
        ASSERT_TRUE(PressBack());
        log.Clear();
    }
}

// A trace hit on a bit that belongs to no cell is told and left alone.
TEST_F(TachkeoTest, AStrayBitIsLoggedAndIgnored) {
    Open();
    GameObject* stray = GameObject::Create("Stray", ctrl()->transform());
    stray->layer = Bits(0)[0]->layer;
    stray->transform()->SetPosition(Cell(0)->transform()->position());
    stray->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.1f};
    input->Press(World(Cell(0)->transform()->position()));
    input->Frames(2);
    input->Release();
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
    bool told = false;
    for (auto& e : log.Entries()) told |= e.text.find("Stray") != std::string::npos;
    EXPECT_TRUE(told);
}

// A lifted finger ends the trace: the next touch off the cells neither draws nor carves.
TEST_F(TachkeoTest, ALiftedFingerEndsTheTrace) {
    Open();
    input->Drag({At(Bits(0)[0]), At(Bits(0)[2])}, 0.2);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(ctrl()->isMove);
    const int points = Lines()[0]->positionCount();
    input->Drag({World({-2, -2.5f, 0}), World({2, -2.5f, 0})}, 0.3);
    EXPECT_EQ(Lines()[0]->positionCount(), points);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(TachkeoTest, LeavingMidTraceLeavesNothingBehind) {
    Open();
    input->Drag(Outline(2), 1.5);
    input->Press(At(Bits(0)[0]));
    input->MoveTo(At(Bits(0)[1]));
    ASSERT_TRUE(PressBack());
    input->Release();  // the tracing finger lifts at home
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<CandyCell>(true).size(), 0u);
    EXPECT_EQ(FindObjectsOfType<LineRenderer>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Body(i)->useGravity) << i;
        EXPECT_EQ(Cell(i)->colliders.size(), Bits(i).size()) << i;
    }
    EXPECT_TRUE(Lines().empty());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the carved shape leaves its place in the sheet.
TEST_F(TachkeoTest, TheFrameShowsACarvedShapeDropOut) {
    Open();
    testsupport::FrameCheck frames;
    const auto area = testsupport::Grow(frames.AreaOf(Cell(0)->gameObject()), -30);
    ASSERT_FALSE(area.empty());
    auto whole = frames.Render("whole");
    input->Drag(Outline(0), 2.0);
    StepSeconds(1.5);
    auto carved = frames.Render("carved");
    EXPECT_GT(testsupport::CompareRegion(whole, carved, area).changedShare, 0.3);
}

}  // namespace
