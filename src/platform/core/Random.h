// The one seeded random source of the program. Every random choice of the
// game draws from it, in a fixed order, so a run with a given seed repeats
// exactly. The generator and the conversion to [0, 1) are our own code, so
// results do not depend on the standard library's distributions.
#pragma once

#include <cstdint>

namespace platform {

class Random {
public:
    static Random& instance();

    void seed(std::uint64_t s);
    std::uint64_t seedValue() const { return seed_; }
    // Uniform in [0, 1), 53 bits.
    double next();
    // Uniform integer in [0, n); 0 when n <= 0.
    std::int64_t nextInt(std::int64_t n);
    std::uint64_t nextU64();

private:
    Random();
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace platform
