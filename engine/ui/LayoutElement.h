#pragma once
// Layout sizes a child reports to its layout group (negative: not set), or ignoreLayout to be left alone.
#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
