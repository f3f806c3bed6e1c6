#include "LiteralDistanceUp.h"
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
  // In range every frame restarts the rise, so it creeps; once out of range
  // the last tween started carries it home within Time.
  s.Frames(30);
  EXPECT_LT(rise->GetTransform().Position().y, 2.0f);
  s.Line().SetPosition({0, 0, 100});
  s.Frames(60);
  EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, 2, 5));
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
// poses of DistanceUp and of the literal rise, each in a world of its own,
// must agree bit for bit.
TEST(DistanceUpTest, ShowsExactlyThePosesOfATweenStartedEveryFrameInRange) {
  for (vx::Ease ease : {vx::Ease::InOutSine, vx::Ease::Linear, vx::Ease::OutElastic, vx::Ease::InBack}) {
    for (float time : {1.0f, 0.25f, 0.0f}) {
      SCOPED_TRACE(testing::Message() << vx::EaseName(ease) << " " << time);
      RiseWorld ours, literal;
      DistanceUp* rise = ours.MakeRise({0, 0, 30});
      auto* reference = literal.MakeRise<LiteralDistanceUp>({0, 0, 30});
      rise->Ease = reference->Ease = ease;
      rise->Time = reference->Time = time;
      rise->CheckDistance = reference->CheckDistance = 22;
      size_t mostTweens = 0;
      for (int frame = 0; frame < 240; ++frame) {
        // Forward along z, back out of range from frame 70 to 100, paused from 140 to 160.
        const float z = frame < 70 ? frame * 0.2f : frame < 100 ? 14.0f - (frame - 70) * 0.5f : (frame - 100) * 0.3f;
        // A designer's change of Time mid-rise: older, longer tweens outlast the new ones.
        if (frame == 62) rise->Time = reference->Time = time * 0.25f;
        if (frame == 180) rise->Time = reference->Time = time;
        for (RiseWorld* s : {&ours, &literal}) {
          s->Line().SetPosition({1.5f, 0, z});
          s->line->start = frame < 140 || frame >= 160;
          s->Frames(1);
        }
        ASSERT_EQ(rise->GetTransform().Position(), reference->GetTransform().Position()) << "frame " << frame;
        // Two at most, but for the longer tweens started before Time was shortened.
        if (frame < 62 || frame > 125) {
          ASSERT_LE(ours.tweens.RunningCount(), 2u);
        }
        mostTweens = std::max(mostTweens, literal.tweens.RunningCount());
      }
      ours.Line().SetPosition({0, 0, 100});
      ours.Frames(61);
      EXPECT_EQ(rise->GetTransform().Position(), Vec3(0, 0, 30));
      if (time >= 0.25f) {
        EXPECT_GT(mostTweens, 10u);
      }
    }
  }
}

TEST(DistanceUpTest, KeepsAtMostTwoRiseTweensAlive) {
  RiseWorld s;
  s.line->start = true;
  s.MakeRise({0, 0, 0});
  for (int frame = 0; frame < 120; ++frame) {
    s.Frames(1);
    ASSERT_LE(s.tweens.RunningCount(), 2u);
  }
}

}  // namespace
}  // namespace VornexTemplate::Animations::test
