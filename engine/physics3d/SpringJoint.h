#pragma once
// A distance spring between the two anchors: slack while their distance lies in
// [minDistance, maxDistance]; outside it pulls (or pushes) back with spring x the
// excess plus damper x the closing speed along the line. Solved implicitly, so
// stiff springs stay stable.
#include "engine/physics3d/Joint.h"

namespace engine {

class SpringJoint : public Joint {
  public:
    float spring = 10;
    float damper = 0.2f;
    float minDistance = 0;
    float maxDistance = 0;
    float tolerance = 0.025f;  // excess ignored
};

}  // namespace engine
