/*
 * Tests what changes over time in a scene: clips sampled by time, the Animator that writes those
 * samples to an object's local pose, and particle bursts. The clip tests sample directly or load
 * JSON from a temporary directory, while the Animator and particle tests advance a World frame by
 * frame. Expected values are worked out by hand from the frame count and frame length, so changing
 * either means working them out again.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vx {
namespace {

// Moves 4 units along x in 2 seconds, so x is twice the clip time. Halfway, at 1 s, x is 2, the
// scale is 2 and the yaw is 45 degrees.
AnimationClip Slide(bool loop) {
  // Given out of order on purpose: keys are sorted by time.
  return AnimationClip("slide",
                       {PoseKey{2.0f, {4, 0, 0}, FromEuler({0, 90, 0}), {3, 3, 3}},
                        PoseKey{0.0f, {0, 0, 0}, kIdentityRotation, {1, 1, 1}}},
                       loop);
}

TEST(AnimationClip, SamplesBetweenAndBeyondItsKeys) {
  const AnimationClip once = Slide(false);
  EXPECT_FLOAT_EQ(once.Length(), 2.0f);
  const PoseKey mid = once.Sample(1.0f);
  EXPECT_NEAR(mid.position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(mid.scale.y, 2.0f, 1e-5f);
  EXPECT_NEAR(ToEuler(mid.rotation).y, 45.0f, 1e-3f);
  EXPECT_NEAR(once.Sample(-1.0f).position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(once.Sample(5.0f).position.x, 4.0f, 1e-6f);
  // 2.5 s wraps to 0.5 s, where x is 1; below, -0.5 s wraps to 1.5 s, where x is 3.
  EXPECT_NEAR(Slide(true).Sample(2.5f).position.x, 1.0f, 1e-5f) << "a looping clip wraps";
  EXPECT_NEAR(Slide(true).Sample(-0.5f).position.x, 3.0f, 1e-5f) << "and wraps backwards too";
}

TEST(Animator, DrivesTheLocalPoseOnlyWhileEnabled) {
  World world;
  AnimationClip clip = Slide(false);
  SceneObject* o = world.CreateObject("mover");
  auto* animator = o->AddComponent<Animator>();
  // The animator is given the address of the local clip, so the clip has to live as long as frames
  // are run.
  animator->clip = &clip;
  // 30 frames are half a second, which is 1 unit of x at normal speed.
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 1.0f, 1e-3f);
  animator->SetEnabled(false);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 1.0f, 1e-3f) << "paused while disabled";
  animator->SetEnabled(true);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 2.0f, 1e-3f) << "goes on from where it paused";
  animator->speed = 2.0f;
  // 15 frames at double speed cover 0.5 s of the clip, taking it from 1.0 s to 1.5 s, so x goes
  // from 2 to 3.
  for (int i = 0; i < 15; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 3.0f, 1e-3f) << "twice as fast";
}

TEST(AnimationClip, LoadsKeysFromJsonAndReportsBadFiles) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vx_clip_test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(dir / "good.json") << R"({"loop": true, "keys": [{"time": 0}, {"time": 1, "position": [0, 2, 0]}]})";
  // The second key has no time. That rejects the whole clip: the valid first key is not kept
  // either.
  std::ofstream(dir / "bad.json") << R"({"keys": [{"time": 0}, {"position": [0, 2, 0]}]})";
  {
    ErrorCapture errors;
    auto clip = AnimationClip::Load("good", dir / "good.json");
    EXPECT_TRUE(errors.Lines().empty());
    EXPECT_TRUE(clip->Loops());
    EXPECT_NEAR(clip->Sample(0.5f).position.y, 1.0f, 1e-5f);
    // What a key leaves out is the rest pose.
    EXPECT_EQ(clip->Sample(1.0f).scale, Vec3(1, 1, 1));
    // A quaternion and its negative are the same rotation, so the identity may have w of 1 or -1.
    EXPECT_NEAR(glm::abs(clip->Sample(1.0f).rotation.w), 1.0f, 1e-6f);
  }
  for (const char* name : {"bad.json", "missing.json"}) {
    ErrorCapture errors;
    auto clip = AnimationClip::Load("clip", dir / name);
    EXPECT_TRUE(clip->Keys().empty());
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains(name));
  }
  // A new capture starts empty; the errors caught above do not carry over.
  EXPECT_TRUE(ErrorCapture().Lines().empty());
  std::filesystem::remove_all(dir);
}

TEST(ParticleSystem, BurstsFallFadeAndDie) {
  World world;
  SceneObject* o = world.CreateObject("burst");
  o->GetTransform().SetPosition({0, 10, 0});
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on creation
  ps->burstCount = 20;                           // takes effect at the next Play
  EXPECT_EQ(ps->Particles().size(), 30u);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  // With no launch speed, gravity alone moves the particles, so their fall can be calculated.
  ps->speed = 0.0f;
  ps->Play();
  ASSERT_EQ(ps->Particles().size(), 20u);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  const auto& p = ps->Particles().front();
  // Half a second of fall is about 1.23 units; the factor 0.9 leaves room for the error of
  // stepping.
  EXPECT_LT(p.position.y, 10.0f - 0.5f * 9.81f * 0.25f * 0.9f) << "gravity pulls them down";
  EXPECT_NEAR(ps->ColorAt(p.age).a, 0.5f, 0.02f);
  EXPECT_NEAR(ps->SizeAt(p.age), ps->size * 0.5f, 0.01f);
  // 61 frames in all, one more than the second they live, so rounding in the summed ages cannot
  // matter.
  for (int i = 0; i < 31; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(ps->IsPlaying()) << "gone after their lifetime";

  // Gravity scales the pull; a particle is gone on the frame its age reaches its lifetime.
  constexpr float dt = 1.0f / 64.0f;  // exact in binary, so ages add up exactly
  ps->gravity = 0.5f;
  ps->lifetime = 0.5f;
  ps->Play();
  // 31 frames stop one short of the 0.5 s lifetime, which is 32 frames of 1/64 s. The fall by then
  // is about 0.594 units.
  for (int i = 0; i < 31; ++i) world.Frame(dt);
  ASSERT_TRUE(ps->IsPlaying());
  // Velocity first, then position: after n frames the fall is g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(10.0f - ps->Particles().front().position.y, 0.5f * 9.81f * dt * dt * 31 * 32 / 2, 1e-3f);
  world.Frame(dt);
  EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
}  // namespace vx
