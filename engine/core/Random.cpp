#include "engine/core/Random.h"

#include <random>

namespace vx {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine{0x5eed};
  return engine;
}
// std::uniform_real_distribution is not specified bit for bit across library
// versions; a fixed mapping from the raw 64 bits is.
double Unit() { return static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0); }
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Range(float min, float max) { return static_cast<float>(min + (max - min) * Unit()); }

int Random::RangeInt(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Value() { return static_cast<float>(Unit()); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace vx
