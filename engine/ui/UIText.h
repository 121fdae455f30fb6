#pragma once
// A text label in a UI rectangle. (Named UIText: engine::Text is the log value formatter.)
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class UIText : public Graphic {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
};

}  // namespace engine
