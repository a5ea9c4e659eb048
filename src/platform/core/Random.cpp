/*
 * Expands one seed into four state words with splitmix and steps them with xoshiro256**, so equal
 * seeds and equal call orders give equal results.
 */
#include "platform/core/Random.h"

namespace platform {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
inline std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random& Random::instance() {
    static Random r;
    return r;
}

Random::Random() { seed(20261226); }

void Random::seed(std::uint64_t s) {
    seed_ = s;
    std::uint64_t x = s;
    // x moves on with each call, so the four words differ and cannot all be zero, a state the
    // generator would never leave.
    for (auto& w : s_) w = splitmix(x);
}

// xoshiro256**
std::uint64_t Random::nextU64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 53 bits are divided by 2^53, so the largest result is just below 1.
double Random::next() { return static_cast<double>(nextU64() >> 11) * (1.0 / 9007199254740992.0); }

std::int64_t Random::nextInt(std::int64_t n) {
    // This path takes no draw, so the sequence does not move.
    if (n <= 0) return 0;
    return static_cast<std::int64_t>(next() * static_cast<double>(n));
}

}  // namespace platform
