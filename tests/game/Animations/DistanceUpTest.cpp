#include "ReferenceRise.h"
#include "SceneryWorld.h"

#include "game/Animations/DistanceUp.h"

namespace VornexTemplate::Animations::test {
namespace {

using vx::Vec3;

struct RiseWorld : SceneryWorld {
  template <class C = DistanceUp>
  C* MakeRise(const Vec3& place, const char* name = "Pillar") {
    vx::SceneObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition(place);
    auto* rise = o->AddComponent<C>();
    rise->CheckObject = &line->Object();
    return rise;
  }
  vx::Transform& Line() { return line->GetTransform(); }
};

TEST(DistanceUpTest, SinksAtStartAndWaitsForTheRunEvenInRange) {
  RiseWorld s;
  DistanceUp* rise = s.MakeRise({0, 2, 5});
  EXPECT_EQ(rise->Original(), Vec3(0, 2, 5));
  s.Frames(1);
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, -8, 5));
  s.Frames(60);  // the line's start flag is clear
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, -8, 5));
  s.line->start = true;
  s.Frames(1);
  EXPECT_GT(rise->GetTransform().Position().y, -8.0f);
  // One rise, though the line stays in range: half way at half of Time (the
  // ease's middle), home at Time.
  s.Frames(29);
  EXPECT_NEAR(rise->GetTransform().Position().y, -8.0f + 10.0f * vx::ApplyEase(vx::Ease::InOutSine, 0.5f), 1e-4f);
  s.Frames(30);
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, 2, 5));
  s.Frames(30);
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, 2, 5));
}

// With every default and the line at its default 12 units a second, a piece
// beside the path is home before the line gets to it (one tween per frame
// left it a fifth of the way up as the line passed).
TEST(DistanceUpTest, WithTheDefaultsAPieceIsUpWhenTheLinePasses) {
  RiseWorld s;
  s.line->start = true;
  DistanceUp* rise = s.MakeRise({1.5f, 0, 40});
  for (float z = 0.0f; z < 40.0f; z += 12.0f * SceneryWorld::kFrame) {
    s.Line().SetPosition({0, 0, z});
    s.Frames(1);
  }
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(1.5f, 0, 40));
}

TEST(DistanceUpTest, RisesFromExactlyCheckDistanceAndNeverWithoutCheckObject) {
  const struct {
    float distance;
    bool rises;
  } cases[] = {{20.0f, true}, {20.01f, false}, {3.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    RiseWorld s;
    s.line->start = true;
    DistanceUp* rise = s.MakeRise({0, 10, 0});
    s.Line().SetPosition({0, 0, 0});
    rise->DownValue = 10 - c.distance;  // sunk to the line's distance exactly
    s.Frames(2);
    EXPECT_EQ(rise->GetTransform().Position().y != c.distance, c.rises);
    s.Line().SetPosition({0, -100, 0});
    s.Frames(60);
    EXPECT_EQ(rise->GetTransform().Position().y, c.rises ? 10.0f : c.distance);
  }
  RiseWorld s;
  s.line->start = true;
  DistanceUp* blind = s.MakeRise({0, 0, 0});
  blind->CheckObject = nullptr;
  s.Frames(90);
  EXPECT_EQ(blind->GetTransform().Position(), Vec3(0, -10, 0));
}

// The line comes near, stays, leaves, comes back; the run pauses once. The
// poses of DistanceUp and of the rise worked out by hand, each in a world of
// its own, must agree frame by frame.
TEST(DistanceUpTest, ShowsThePosesOfOneEasedRiseFromTheFirstFrameInRange) {
  for (vx::Ease ease : {vx::Ease::InOutSine, vx::Ease::Linear, vx::Ease::OutElastic, vx::Ease::InBack}) {
    for (float time : {1.0f, 0.25f, 0.0f}) {
      SCOPED_TRACE(testing::Message() << vx::EaseName(ease) << " " << time);
      RiseWorld ours, reference;
      DistanceUp* rise = ours.MakeRise({0, 0, 30});
      auto* byHand = reference.MakeRise<ReferenceRise>({0, 0, 30});
      rise->Ease = byHand->Ease = ease;
      rise->Time = byHand->Time = time;
      rise->CheckDistance = byHand->CheckDistance = 22;
      for (int frame = 0; frame < 240; ++frame) {
        // Forward along z, back out of range from frame 70 to 100, paused from 140 to 160.
        const float z = frame < 70 ? frame * 0.2f : frame < 100 ? 14.0f - (frame - 70) * 0.5f : (frame - 100) * 0.3f;
        // A designer's change of Time mid-rise: the rise under way keeps its own.
        if (frame == 62) rise->Time = byHand->Time = time * 0.25f;
        if (frame == 180) rise->Time = byHand->Time = time;
        for (RiseWorld* s : {&ours, &reference}) {
          s->Line().SetPosition({1.5f, 0, z});
          s->line->start = frame < 140 || frame >= 160;
          s->Frames(1);
        }
        ASSERT_LT(glm::distance(rise->GetTransform().Position(), byHand->GetTransform().Position()), 1e-4f)
            << "frame " << frame;
        ASSERT_LE(ours.tweens.RunningCount(), 1u);
      }
      EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, 0, 30));
    }
  }
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
