#pragma once
// Counts heap allocations made through operator new while a CountAllocations
// lives (the test binary replaces the global operator new to do it).
#include <cstddef>

namespace testsupport {

class CountAllocations {
  public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    std::size_t count() const;

  private:
    std::size_t start_;
};

}  // namespace testsupport
