/*
 * Emits bursts of particles and moves them each tick. Play appends to the list in state_, Tick
 * integrates and ages what is there and drops the expired, and ColorAt and SizeAt work out the
 * look from age alone. Bursts may overlap, since Play leaves earlier particles in place.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace vx {

VX_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("burstCount", &ParticleSystem::burstCount)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("playOnCreate", &ParticleSystem::playOnCreate)
      .Field("material", &ParticleSystem::material)
      .Field("mesh", &ParticleSystem::mesh)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnCreate() {
  // Seeded before the first Play, so the same serial number gives the same directions.
  state_->random.seed(static_cast<uint32_t>(Serial() * 2654435761u + 1u));
  if (playOnCreate) Play();
}

void ParticleSystem::Play() {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const Vec3 origin = GetTransform().Position();
  // With 9990 particles live, room is 10, so a burst of 30 emits 10 and logs the error the first
  // time.
  const int room = kMaxParticles - static_cast<int>(state_->particles.size());
  const int count = std::clamp(burstCount, 0, std::max(room, 0));
  if (count < burstCount && !state_->capped) {
    state_->capped = true;
    LogError("particle system of \"{}\": a burst of {} goes past {} live particles; only {} emitted", Object().Name(),
             burstCount, kMaxParticles, count);
  }
  for (int i = 0; i < count; ++i) {
    Vec3 dir;
    // Redraws until the point lies inside the unit ball, which keeps directions even instead of
    // favouring the cube's corners. Points almost at the centre are refused because normalizing
    // them is unreliable.
    do {
      dir = {unit(state_->random), unit(state_->random), unit(state_->random)};
    } while (glm::dot(dir, dir) > 1.0f || glm::dot(dir, dir) < 1e-6f);
    state_->particles.push_back({origin, glm::normalize(dir) * speed, 0.0f});
  }
}

void ParticleSystem::Stop() { state_->particles.clear(); }

void ParticleSystem::Tick() {
  const float dt = GetWorld().Time().deltaTime;
  const Vec3 fall = kDown * (9.81f * gravity * dt);
  auto& ps = state_->particles;
  for (Particle& p : ps) {
    // Velocity changes before position, so a particle's first step already includes gravity.
    p.velocity += fall;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  // Written as a negated test so that a NaN age or lifetime also removes the particle.
  std::erase_if(ps, [this](const Particle& p) { return !(p.age < lifetime); });
}

Color ParticleSystem::ColorAt(float age) const {
  // A lifetime of zero or less counts as fully aged, which avoids the division.
  const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
  return Lerp(startColor, endColor, t);
}

float ParticleSystem::SizeAt(float age) const {
  const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
  return size * (1.0f - t);
}

}  // namespace vx
