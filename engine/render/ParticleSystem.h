#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <random>
#include <vector>

namespace vx {

// A burst effect: Play() emits `burstCount` particles from the object's
// position in random directions; each flies at `speed`, falls by `gravity`
// (times 9.81 m/s² down), shrinks from `size` to nothing and fades from
// `startColor` to `endColor` over `lifetime` seconds of game time. Particles
// live in world space, so moving the emitter after a burst leaves them behind.
// Drawn as small instances of `mesh` (a cube when none) with `material`.
// A system holds at most kMaxParticles live particles: a burst beyond that
// (a typing error, or 2^31 in a file) emits only what fits, with one error
// line per system.
class ParticleSystem : public Component {
  VX_COMPONENT(ParticleSystem)
 public:
  static constexpr int kMaxParticles = 10000;

  int burstCount = 30;
  float lifetime = 1.0f;
  float speed = 5.0f;
  float size = 0.2f;
  Color startColor = Color::White();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 1.0f;
  bool playOnCreate = true;
  Weak<Material> material;
  Weak<Mesh> mesh;

  void Play();
  // Removes every live particle at once.
  void Stop();
  bool IsPlaying() const { return !state_->particles.empty(); }

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0.0f;
  };
  const std::vector<Particle>& Particles() const { return state_->particles; }
  // Colour and size of a particle at its age, for drawing.
  Color ColorAt(float age) const;
  float SizeAt(float age) const;

  void OnCreate() override;
  void Tick() override;

 private:
  struct State {
    std::vector<Particle> particles;
    std::minstd_rand random{1u};  // own generator: effects must not shift the game's random sequence
    bool capped = false;          // the cap has been reported
  };
  NotCopied<State> state_;
};

}  // namespace vx
