// stub: the shell services complete this class
#pragma once
// The relax gauge of the running toy. Until the shell's version lands it only
// records the pushes asked of it, so toolkit tests can see them.
#include <vector>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class CanvasProcessRelax : public RegisteredSingleton<CanvasProcessRelax> {
public:
    void SetRelax(int countRate, bool isReduced, float timeSpeed);

    struct RelaxCall {
        int countRate;
        bool isReduced;
        float timeSpeed;
    };
    std::vector<RelaxCall> relaxCalls;
};

}  // namespace game
