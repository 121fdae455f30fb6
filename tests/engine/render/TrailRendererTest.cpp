/*
 * Checks which points trails and lines hold. Trail tests move an object a little, step a frame and
 * count the recorded points, so both distance and age decide the result. Line tests set points by
 * index and read back the width and bounds.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

class Trails : public testsupport::EngineTest {};

TEST_F(Trails, RecordsPointsOnlyWhileEmittingAndDropsOldOnes) {
    GameObject* dart = GameObject::Create("Dart");
    auto* trail = dart->AddComponent<TrailRenderer>();
    trail->time = 0.51f;  // 30.6 frames
    trail->minVertexDistance = 0.1f;
    auto move = [&](int frames, float dx) {
        for (int i = 0; i < frames; ++i) {
            dart->transform()->Translate({dx, 0, 0});
            StepFrames(1);
        }
    };
    move(10, 0.2f);
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_NEAR(trail->GetPosition(9).x, 2.f, 1e-5);
    // One step of 0.06 is below the minimum distance of 0.1, but two make 0.12, so ten frames add
    // five points.
    move(10, 0.06f);  // short steps: a point every other frame
    EXPECT_EQ(trail->positionCount(), 15);

    trail->emitting = false;
    move(10, 0.2f);
    EXPECT_EQ(trail->positionCount(), 15);  // nothing added while it moved
    StepFrames(10);
    // The point of frame 10 is 30 frames old and just survives, together with the five from frames
    // 12 to 20.
    EXPECT_EQ(trail->positionCount(), 6);  // by frame 40 the points of frames 1..9 are older than 0.51 s
    StepFrames(30);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    move(3, 0.2f);
    EXPECT_EQ(trail->positionCount(), 3);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, LineRendererPointsCanBeAppendedAndAreBoundsChecked) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {3, 0, 0});
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(2, {3, 4, 0});
    EXPECT_EQ(line->GetPosition(2), Vector3(3, 4, 0));
    // Three points allow indices 0 to 2, so this is refused with one error.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(ErrorCount(), 1);
    line->startWidth = 1;
    line->endWidth = 3;
    line->widthMultiplier = 0.5f;
    // Halfway between 1 and 3 is 2, times the multiplier of 0.5.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1.f);
    Bounds b = line->bounds();
    // The box is widened by half of the greatest width: 3 * 0.5 / 2 = 0.75 above the point at y =
    // 4.
    EXPECT_NEAR(b.max().y, 4 + 0.75f, 1e-5);
}
