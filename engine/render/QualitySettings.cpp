/*
 * Holds the level within 0 to 5, so a request for 9 stores 5 and -2 stores 0; the bool changes
 * nothing.
 */
#include "engine/render/QualitySettings.h"

#include "engine/Math.h"

namespace engine {

void QualitySettings::SetQualityLevel(int index, bool) { level_ = Mathf::Clamp(index, 0, kLevelCount - 1); }

const std::array<std::string, QualitySettings::kLevelCount>& QualitySettings::names() {
    static const std::array<std::string, kLevelCount> n{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return n;
}

}  // namespace engine
