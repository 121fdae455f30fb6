#pragma once
// What the next loads of one ad unit answer: a script of outcomes consumed in
// order (the last one repeats), or, with no script, the base outcome filled at
// a seeded fill rate. B is a behaviour record with a `fill` flag.
#include <cstddef>
#include <random>
#include <vector>

namespace engine::sdk {

// When a rewarded ad grants its reward: just before its hidden event, just
// after it, or never (the player skipped the video).
enum class RewardTiming { BeforeHidden, AfterHidden, Never };

template <class B>
struct AdPlan {
    B base;
    double fillRate = 1;
    std::vector<B> outcomes;
    std::size_t next = 0;

    B Next(std::mt19937& rng) {
        if (!outcomes.empty()) {
            B b = outcomes[next < outcomes.size() ? next : outcomes.size() - 1];
            if (next < outcomes.size()) ++next;
            return b;
        }
        B b = base;
        // mt19937's output is fixed by the standard, so a seed gives the same fills everywhere.
        if (b.fill && fillRate < 1) b.fill = static_cast<double>(rng()) / 4294967296.0 < fillRate;
        return b;
    }
};

}  // namespace engine::sdk
