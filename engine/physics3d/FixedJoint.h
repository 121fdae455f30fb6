#pragma once
// Holds the two bodies in the relative pose they had when the joint first took hold.
#include "engine/physics3d/Joint.h"

namespace engine {

class FixedJoint : public Joint {};

}  // namespace engine
