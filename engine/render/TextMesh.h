#pragma once
// Text drawn in the 3D scene. The height of a line in world units is
// characterSize x fontSize / 10 (fontSize 0 means the default, 13).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TextAnchor.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float offsetZ = 0;
    bool richText = true;

    float lineHeight() const { return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10.f; }
};

}  // namespace engine
