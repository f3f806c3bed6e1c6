#include "RigWorld.h"

#include "engine/core/Random.h"
#include "game/Camera/CameraShake.h"
#include "game/Camera/CameraShakeTrigger.h"

#include <glm/geometric.hpp>

namespace VornexTemplate::test {
namespace {

using vx::Vec3;

struct ShakeWorld : RigWorld {
  ShakeWorld() {
    vx::Random::Seed(7);
    shaken = world.CreateObject("Shaken");
    shaken->GetTransform().SetLocalPosition(kHome);
    shake = shaken->AddComponent<Camera::CameraShake>();
  }
  Vec3 Offset() const { return shaken->GetTransform().LocalPosition() - kHome; }
  // Frames until the shake ends (startShake cleared), at most `limit`.
  int FramesUntilStill(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (!shake->startShake) return i;
    }
    return -1;
  }

  static constexpr Vec3 kHome{1.0f, 2.0f, 3.0f};
  vx::SceneObject* shaken = nullptr;
  Camera::CameraShake* shake = nullptr;
};

TEST(CameraShakeTest, ARequestTakesEffectInTheNextLateTickAndLastsItsSecondsFromThere) {
  ShakeWorld s;
  s.shake->ShakeFor(0.5f, 2.0f);
  EXPECT_TRUE(s.shake->started);
  EXPECT_TRUE(s.shake->startShake);
  EXPECT_EQ(s.shake->seconds, 0.5f);
  EXPECT_EQ(s.shake->quake, 2.0f);
  EXPECT_EQ(s.Offset(), Vec3(0.0f));
  s.Frames(1);
  EXPECT_FALSE(s.shake->started);  // the timer started in that late tick
  EXPECT_GT(glm::length(s.Offset()), 0.0f);
  EXPECT_EQ(s.FramesUntilStill(60), 30);

  // The last offset stays once the shake is over.
  const Vec3 last = s.Offset();
  EXPECT_GT(glm::length(last), 0.0f);
  s.Frames(10);
  EXPECT_EQ(s.Offset(), last);
}

TEST(CameraShakeTest, OffsetsStayWithinAFifthOfTheStrength) {
  for (float quake : {2.0f, -2.0f, 0.0f}) {
    SCOPED_TRACE(quake);
    ShakeWorld s;
    s.shake->ShakeFor(1.0f, quake);
    float longest = 0.0f;
    for (int i = 0; i < 50; ++i) {
      s.Frames(1);
      longest = std::max(longest, glm::length(s.Offset()));
    }
    EXPECT_LE(longest, std::abs(quake) / 5.0f + 1e-6f);
    if (quake != 0.0f) {
      EXPECT_GT(longest, std::abs(quake) / 10.0f);
    }
  }
}

TEST(CameraShakeTest, RemovesOnlyItsOwnOffsetSoOtherMovesStay) {
  ShakeWorld s;
  s.shake->ShakeFor(1.0f, 2.0f);
  for (int i = 1; i <= 20; ++i) {
    s.shaken->GetTransform().SetLocalPosition(s.shaken->GetTransform().LocalPosition() + Vec3(0.5f, 0, 0));
    s.Frames(1);
    // Home, plus everything the other mover did, plus this frame's offset alone.
    EXPECT_LE(glm::length(s.Offset() - Vec3(0.5f * i, 0, 0)), 0.4f + 1e-5f);
  }
}

TEST(CameraShakeTest, AStrengthOfZeroStillRemovesTheEarlierOffset) {
  ShakeWorld s;
  s.shake->ShakeFor(0.1f, 3.0f);
  s.Frames(20);
  ASSERT_FALSE(s.shake->startShake);
  ASSERT_GT(glm::length(s.Offset()), 0.0f);
  s.shake->ShakeFor(0.1f, 0.0f);
  s.Frames(1);
  EXPECT_LT(glm::length(s.Offset()), 1e-6f);
}

TEST(CameraShakeTest, TimersDoNotCancelEachOtherTheFirstToExpireEndsTheShake) {
  const struct {
    const char* name;
    float first;
    int secondAfterFrames;
    float second;
    int endsAfterFrames;  // frames run when it ends, the first request's frame included
  } cases[] = {
      {"a longer second request ends with the first timer", 1.0f, 30, 1.0f, 61},
      {"a shorter second request ends the shake early", 1.0f, 12, 0.3f, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShakeWorld s;
    s.shake->ShakeFor(c.first, 2.0f);
    s.Frames(c.secondAfterFrames);
    s.shake->ShakeFor(c.second, 2.0f);
    EXPECT_EQ(c.secondAfterFrames + s.FramesUntilStill(200), c.endsAfterFrames);
  }
}

// The scene's setup: the shake on the camera of a following rig, whose follow
// step rewrites the camera's local position every tick. The shake steps after
// every tick, so each rendered frame shows an offset, whichever of the two
// components ticks first; once the shake ends the follower puts the camera back.
TEST(CameraShakeTest, AFollowedCameraShakesWhicheverComponentTicksFirst) {
  for (const bool shakeFirst : {true, false}) {
    SCOPED_TRACE(shakeFirst ? "shake created before the follower" : "follower created first");
    RigWorld s;
    vx::Random::Seed(3);
    Basic::MainLine* line = s.MakeLine({4, 0, 9});
    vx::SceneObject* rig = s.world.CreateObject("Camera Rig");
    vx::SceneObject* camera = s.world.CreateObject("Main Camera", rig);
    camera->AddComponent<vx::Camera>();
    Camera::CameraShake* shake = nullptr;
    if (shakeFirst) shake = camera->AddComponent<Camera::CameraShake>();
    auto* follower = rig->AddComponent<Camera::CameraFollower>();
    follower->Player = line;
    if (!shakeFirst) shake = camera->AddComponent<Camera::CameraShake>();
    const Vec3 home{0, 0, -follower->DistanceFromObject};

    s.Frames(2);
    shake->ShakeFor(0.25f, 2.0f);
    for (int frame = 1; frame <= 15; ++frame) {
      s.Frames(1);
      const float offset = glm::length(camera->GetTransform().LocalPosition() - home);
      EXPECT_GT(offset, 0.0f) << "frame " << frame;
      EXPECT_LE(offset, 2 * 2.0f / 5 + 1e-5f) << "frame " << frame;  // this step's offset minus the last
    }
    s.Frames(5);
    EXPECT_FALSE(shake->startShake);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), home);
  }
}

TEST(CameraShakeTest, TheTriggerStartsAShakeWithItsOwnValuesForTheLineOnly) {
  ShakeWorld s;
  auto* trigger = s.world.CreateObject("Shake Trigger")->AddComponent<Camera::CameraShakeTrigger>();
  trigger->CameraShake = s.shake;
  trigger->seconds = 0.25f;
  trigger->quake = 1.5f;
  vx::SceneObject* stranger = s.world.CreateObject("Falling Cube");
  trigger->OnTriggerEnter(*stranger->AddComponent<vx::BoxCollider>());
  EXPECT_FALSE(s.shake->startShake);

  trigger->OnTriggerEnter(*s.MakeLine({0, 0, 0})->GetComponent<vx::Collider>());
  EXPECT_TRUE(s.shake->started);
  EXPECT_EQ(s.shake->seconds, 0.25f);
  EXPECT_EQ(s.shake->quake, 1.5f);
  EXPECT_EQ(s.FramesUntilStill(60), 16);  // the request's frame and 15 more

  // One left at its defaults: a second's shake, offsets at most 0.4 long.
  auto* plain = s.world.CreateObject("Plain Shake Trigger")->AddComponent<Camera::CameraShakeTrigger>();
  plain->CameraShake = s.shake;
  plain->OnTriggerEnter(*s.world.FindObjectByName("Line")->GetComponent<vx::Collider>());
  float longest = 0.0f;
  for (int frame = 1; frame <= 61; ++frame) {
    s.Frames(1);
    longest = std::max(longest, glm::length(s.Offset()));
    EXPECT_EQ(s.shake->startShake, frame < 61) << "frame " << frame;
  }
  EXPECT_LE(longest, 0.4f + 1e-5f);
  EXPECT_GT(longest, 0.2f);
}

}  // namespace
}  // namespace VornexTemplate::test
