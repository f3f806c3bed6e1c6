// The builder's random numbers: splitmix64, a small generator whose sequence
// is the same on every platform and library (std:: distributions are not).
#pragma once

#include <cstdint>

namespace vx::course {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }  // [0, 1)

 private:
  uint64_t state_;
};

}  // namespace vx::course
