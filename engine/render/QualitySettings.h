#pragma once
// The render quality level: 0 (lowest) to 5 (highest, the default). Toys that
// lower it leave it so; the return home sets it back to 5.
#include <array>
#include <string>

namespace engine {

class QualitySettings {
public:
    static constexpr int kLevelCount = 6;
    static int GetQualityLevel() { return level_; }
    // Clamped to the known levels.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const std::array<std::string, kLevelCount>& names();

private:
    static inline int level_ = 5;
};

}  // namespace engine
