#pragma once
// A scene light. The renderer scales lit colours by color x intensity.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;
    LightShadows shadows = LightShadows::None;
    int cullingMask = ~0;
};

}  // namespace engine
