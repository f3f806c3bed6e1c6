#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace vx {

// One seedable generator for the whole game, so a seeded headless run repeats
// bit for bit. Engine-thread only.
class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [min, max] (both ends included, as designers expect of ranges).
  static float Range(float min, float max);
  // Uniform integer in [min, max).
  static int RangeInt(int min, int max);
  // Uniform in [0, 1].
  static float Value();
  // Uniform point inside the unit sphere.
  static Vec3 InsideUnitSphere();
};

}  // namespace vx
