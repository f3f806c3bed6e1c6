/*
 * Steps the tween library with chosen time deltas, so expected values follow from arithmetic and
 * not from a clock. Each test builds its own library and targets and shares no state with the
 * others. A tween stays idle until a step reads its start value, then writes through a setter or a
 * field until it completes, is killed or loses its target. One test runs the library inside a
 * world to fix its place in the frame, and the last checks that stepping never touches the heap.
 */
#include "AllocationCounter.h"
#include "TweenTargets.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vx::test {
namespace {

TEST(TweensTest, StartValueIsReadWhenTheTweenBeginsNotWhenItIsMade) {
  Tweens tw;
  Dial dial;
  int reads = 0;
  tw.To(
      dial,
      [&] {
        ++reads;
        return dial.Value;
      },
      [&](float v) { dial.Value = v; }, 10.0f, 1.0f, Ease::Linear);
  dial.Value = 5.0f;  // changed after the tween was made, before its first step
  tw.Step(0.5f);
  // The range is 5 to 10, so half the time gives 7.5; a start read at creation would give 5.
  EXPECT_FLOAT_EQ(dial.Value, 7.5f);
  tw.Step(0.25f);
  EXPECT_FLOAT_EQ(dial.Value, 8.75f);
  // Later steps work from the stored start, so the setter's own writes do not feed back into the
  // curve.
  EXPECT_EQ(reads, 1);
}

TEST(TweensTest, ReachesTheTargetExactlyOnTheStepThatCompletesItsDuration) {
  // 0.99 s takes 60 steps because 59 frames reach only about 0.983 s. In the 1 s and 2.5 s cases,
  // rounding in the summed 1/60 must not push the end into an extra step.
  const struct {
    float duration;
    int steps;  // at 60 frames per second
  } cases[] = {{0.0f, 1}, {kFrame, 1}, {1.0f, 60}, {2.5f, 150}, {0.99f, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    Tweens tw;
    Dial dial;
    dial.Value = 1.0f;
    const TweenHandle h = tw.To(dial, &Dial::Value, 3.3f, c.duration);
    // Stops one step short of the end; for the one-step cases the loop does not run, so the tween
    // must count as running before any step.
    for (int i = 1; i < c.steps; ++i) tw.Step(kFrame);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_NE(dial.Value, 3.3f);
    tw.Step(kFrame);
    // Compares exactly, since the last step must land on 3.3f itself and not on an interpolated
    // value close to it.
    EXPECT_EQ(dial.Value, 3.3f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(tw.RunningCount(), 0u);
  }
}

TEST(TweensTest, TweensFloatsVectorsAndColoursThroughGettersAndSetters) {
  Tweens tw;
  Dial dial;
  dial.Value = 2.0f;
  dial.Vector = {1, 2, 3};
  dial.Tint = {0, 0, 0, 1};
  tw.To(
      dial, [&] { return dial.Value; }, [&](float v) { dial.Value = v; }, 4.0f, 1.0f, Ease::Linear);
  tw.To(
      dial, [&] { return dial.Vector; }, [&](const Vec3& v) { dial.Vector = v; }, Vec3(3, 2, -1), 1.0f, Ease::Linear);
  tw.To(
      dial, [&] { return dial.Tint; }, [&](const Color& c) { dial.Tint = c; }, Color{1, 0.5f, 0, 0}, 1.0f,
      Ease::Linear);
  tw.Step(0.5f);
  EXPECT_FLOAT_EQ(dial.Value, 3.0f);
  EXPECT_EQ(dial.Vector, Vec3(2, 2, 1));
  EXPECT_EQ(dial.Tint, (Color{0.5f, 0.25f, 0, 0.5f}));  // alpha moves too
}

TEST(TweensTest, FieldTweensUseTheDefaultEaseOutQuad) {
  Tweens tw;
  Dial dial;
  tw.To(dial, &Dial::Value, 8.0f, 1.0f);
  tw.To(dial, &Dial::Vector, Vec3(4, 0, -4), 1.0f);
  tw.To(dial, &Dial::Tint, Color{1, 1, 1, 1}, 1.0f);
  tw.Step(0.5f);
  EXPECT_FLOAT_EQ(dial.Value, 6.0f);  // OutQuad(0.5) = 0.75
  EXPECT_EQ(dial.Vector, Vec3(3, 0, -3));
  EXPECT_EQ(dial.Tint, (Color{0.75f, 0.75f, 0.75f, 0.75f}));

  // &Dial::Value is a float Dial::* even for a Gauge, so To must accept a member pointer whose
  // class is a base of the target's type.
  struct Gauge : Dial {};  // a field declared in a base class
  Gauge gauge;
  tw.To(gauge, &Dial::Value, 4.0f, 0.0f);
  tw.Step(kFrame);
  EXPECT_EQ(gauge.Value, 4.0f);
}

TEST(TweensTest, KillStopsWhereTheTweenIsAndKillingAgainOrLaterDoesNothing) {
  Tweens tw;
  Dial dial;
  const TweenHandle h = tw.To(dial, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  tw.Step(0.25f);
  h.Kill();
  EXPECT_FALSE(h.IsRunning());
  tw.Step(0.25f);
  EXPECT_FLOAT_EQ(dial.Value, 2.5f);  // kept, not completed
  h.Kill();
  EXPECT_FLOAT_EQ(dial.Value, 2.5f);

  // A finished tween's handle stays safe, also once its record serves another tween.
  const TweenHandle done = tw.To(dial, &Dial::Value, 1.0f, 0.0f);
  tw.Step(kFrame);
  EXPECT_FALSE(done.IsRunning());
  const TweenHandle next = tw.To(dial, &Dial::Value, 5.0f, 1.0f, Ease::Linear);
  // Both handles are stale, and next may be using a record one of them once named; a kill that
  // went by the record alone would stop the wrong tween.
  done.Kill();
  h.Kill();
  EXPECT_TRUE(next.IsRunning());
  tw.Step(0.5f);
  // next started from the 1 that done left behind, so halfway to 5 is 3.
  EXPECT_FLOAT_EQ(dial.Value, 3.0f);

  TweenHandle none;
  EXPECT_TRUE(none.IsNone());
  none.Kill();
  EXPECT_FALSE(none.IsRunning());
}

TEST(TweensTest, HandlesOutliveTheLibrary) {
  Dial dial;
  // Declared outside the block so that it outlives tw; from then on it must not reach into the
  // destroyed library.
  TweenHandle h;
  {
    Tweens tw;
    h = tw.To(dial, &Dial::Value, 1.0f, 1.0f);
    EXPECT_TRUE(h.IsRunning());
  }
  EXPECT_FALSE(h.IsRunning());
  h.Kill();
}

TEST(TweensTest, KillAllStopsEveryTweenOfOneTargetAndNoOther) {
  Tweens tw;
  Dial a, b;
  tw.To(a, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  tw.To(a, &Dial::Vector, Vec3(10, 0, 0), 1.0f, Ease::Linear);
  const TweenHandle other = tw.To(b, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  tw.Step(0.5f);
  tw.KillAll(a);
  tw.Step(0.5f);
  EXPECT_FLOAT_EQ(a.Value, 5.0f);
  EXPECT_EQ(a.Vector, Vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(b.Value, 10.0f);
  // This one ended by completing its full second, as b's value of 10 shows.
  EXPECT_FALSE(other.IsRunning());
}

TEST(TweensTest, ClearKillsEverythingWithoutCompletingAndOldHandlesNeverReachNewTweens) {
  Tweens tw;
  Dial a, b;
  const TweenHandle ha = tw.To(a, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  tw.To(b, &Dial::Value, 10.0f, 2.0f, Ease::Linear);
  TweenSequence seq = tw.NewSequence();
  seq.Append(tw.To(b, &Dial::Vector, Vec3(1, 1, 1), 1.0f));
  tw.Step(0.5f);
  tw.Clear();
  EXPECT_EQ(tw.RunningCount(), 0u);
  EXPECT_FALSE(ha.IsRunning());
  EXPECT_FALSE(seq.IsRunning());
  tw.Step(1.0f);
  // Both values stay where the 0.5 s step put them: half of 10 for a, a quarter of 10 for b with
  // its 2 s duration.
  EXPECT_FLOAT_EQ(a.Value, 5.0f);
  EXPECT_FLOAT_EQ(b.Value, 2.5f);

  // The reset pool hands its records out again; handles from before stay dead.
  const TweenHandle fresh = tw.To(a, &Dial::Value, 0.0f, 1.0f, Ease::Linear);
  ha.Kill();
  seq.Kill();
  EXPECT_TRUE(fresh.IsRunning());
  tw.Step(0.5f);
  EXPECT_FLOAT_EQ(a.Value, 2.5f);
}

TEST(TweensTest, ADestroyedTargetEndsItsTweensSilently) {
  Tweens tw;
  auto dial = std::make_unique<Dial>();
  // The lambdas hold a plain pointer and cannot tell when the dial is gone. The library has to
  // check the target passed to To before it calls them.
  Dial* raw = dial.get();
  int writes = 0;
  const TweenHandle h = tw.To(
      *dial, [raw] { return raw->Value; },
      [raw, &writes](float v) {
        raw->Value = v;
        ++writes;
      },
      1.0f, 1.0f);
  tw.Step(0.1f);
  EXPECT_EQ(writes, 1);
  dial.reset();  // the setter would now write freed memory
  ErrorCapture errors;
  tw.Step(0.1f);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(tw.RunningCount(), 0u);
  EXPECT_TRUE(errors.Lines().empty());
}

TEST(TweensTest, TwoTweensOfOnePropertyStepInStartOrderSoTheLaterWins) {
  Tweens tw;
  Dial dial;
  std::vector<char> writes;
  auto tweenTo = [&](char name, float end) {
    return tw.To(
        dial, [&] { return dial.Value; },
        [&, name](float v) {
          dial.Value = v;
          writes.push_back(name);
        },
        end, 1.0f, Ease::Linear);
  };
  tweenTo('A', 60.0f);
  tw.Step(kFrame);
  EXPECT_FLOAT_EQ(dial.Value, 1.0f);
  tweenTo('B', -60.0f);
  tw.Step(kFrame);
  // B began from the value A had just written, and wrote after it.
  EXPECT_EQ(writes, (std::vector<char>{'A', 'A', 'B'}));
  // A writes 2, then B takes 2 as its start and covers 1/60 of the 62 units down to -60, leaving
  // about 0.967.
  EXPECT_FLOAT_EQ(dial.Value, 2.0f + (-60.0f - 2.0f) / 60.0f);
  // A has 58 steps left and B 59, so 70 finish both, with B writing last.
  for (int i = 0; i < 70; ++i) tw.Step(kFrame);
  EXPECT_EQ(dial.Value, -60.0f);
}

TEST(TweensTest, SettersMayStartTweensOrClearTheLibraryMidStep) {
  Tweens tw;
  Dial dial, other;
  bool started = false;
  tw.To(
      dial, [&] { return dial.Value; },
      [&](float v) {
        dial.Value = v;
        // The setter uses its captures again after To returns, so adding a tween must leave the
        // running setter intact.
        if (!started) tw.To(other, &Dial::Value, 1.0f, 0.0f);
        started = true;
      },
      1.0f, 1.0f, Ease::Linear);
  tw.Step(0.5f);
  EXPECT_EQ(other.Value, 0.0f);  // a tween started mid-step begins at the next step
  tw.Step(0.1f);
  EXPECT_EQ(other.Value, 1.0f);

  // Start order matters here: this tween steps before the clearing one and gets halfway from 1 to
  // 9, while the Vector tween made last is never reached.
  tw.To(other, &Dial::Value, 9.0f, 1.0f, Ease::Linear);
  tw.To(
      dial, [&] { return dial.Value; },
      [&](float v) {
        dial.Value = v;
        tw.Clear();
      },
      5.0f, 1.0f, Ease::Linear);
  tw.To(dial, &Dial::Vector, Vec3(8, 0, 0), 1.0f, Ease::Linear);
  tw.Step(0.5f);
  EXPECT_EQ(tw.RunningCount(), 0u);
  EXPECT_EQ(dial.Vector, Vec3(0.0f));  // killed before its turn came
  const float reached = other.Value;
  tw.Step(0.5f);
  EXPECT_EQ(other.Value, reached);
  // The pool is usable again afterwards.
  const TweenHandle h = tw.To(dial, &Dial::Value, 0.0f, 0.0f);
  tw.Step(kFrame);
  EXPECT_EQ(dial.Value, 0.0f);
  EXPECT_FALSE(h.IsRunning());
}

TEST(TweensTest, BadDurationsAndNestedStepsAreReported) {
  Tweens tw;
  Dial dial;
  ErrorCapture errors;
  // With its duration taken as 0, the tween is still made and reaches 4 on the next step.
  tw.To(dial, &Dial::Value, 4.0f, -1.0f);
  EXPECT_TRUE(errors.Contains("tween duration -1 is not a finite number of seconds >= 0; using 0"));
  tw.To(
      dial, [&] { return dial.Vector; },
      [&](const Vec3& v) {
        dial.Vector = v;
        tw.Step(1.0f);
      },
      Vec3(1), 1.0f);
  tw.Step(0.5f);
  EXPECT_EQ(dial.Value, 4.0f);
  EXPECT_TRUE(errors.Contains("the tween library was stepped from inside its own step; ignored"));
}

// Starts a tween in its tick and notes what its late tick sees.
class Blinker : public Component {
  VX_COMPONENT(Blinker)
 public:
  float Glow = 0.0f;
  // Starts at a value Glow never takes, so a late tick that did not run differs from one that saw
  // 0.
  float SeenInLateTick = -1.0f;
  void Tick() override {
    // Linear over eight frames adds 1/8 per frame. The flag keeps later ticks from starting a
    // second tween.
    if (!lit_) Tweens::Of(GetWorld()).To(*this, &Blinker::Glow, 1.0f, 8.0f * kFrame, Ease::Linear);
    lit_ = true;
  }
  void LateTick() override { SeenInLateTick = Glow; }

 private:
  bool lit_ = false;
};
VX_DEFINE_COMPONENT(Blinker)
void Blinker::Describe(TypeBuilder<Blinker>& t) { t.Field("Glow", &Blinker::Glow); }

// A tween started in a tick steps in the tween phase of that same frame.
TEST(TweensTest, InTheWorldTweensAdvanceAfterTicksAndBeforeLateTicksAndDieWithTheirTarget) {
  World world;
  Tweens& tw = world.AddSubsystem<Tweens>();
  SceneObject* object = world.CreateObject("lamp");
  auto* blinker = object->AddComponent<Blinker>();
  world.Frame(kFrame);
  EXPECT_EQ(&Tweens::Of(world), &tw);
  EXPECT_FLOAT_EQ(blinker->SeenInLateTick, 0.125f);  // the tween's first step came in the same frame
  world.Frame(kFrame);
  EXPECT_FLOAT_EQ(blinker->Glow, 0.25f);
  world.Destroy(*object);
  world.Frame(kFrame);  // tweens step once more while the object waits for the end of the frame
  EXPECT_EQ(tw.RunningCount(), 1u);
  world.Frame(kFrame);
  // Only four of the tween's eight frames have passed, so it ended through the loss of its target
  // and not by completing.
  EXPECT_EQ(tw.RunningCount(), 0u);
}

TEST(TweensTest, SteppingAllocatesNothing) {
  World world;
  Tweens tw;
  std::vector<std::unique_ptr<Dial>> dials;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 200; ++i) {
    dials.push_back(std::make_unique<Dial>());
    Dial& d = *dials.back();
    const float length = 0.05f * static_cast<float>(i % 20);  // some end during the measured steps
    tw.To(d, &Dial::Value, 1.0f, length);
    tw.To(
        d, [&d] { return d.Tint; }, [&d](const Color& c) { d.Tint = c; }, Color::White(), length, Ease::OutBounce);
    // Odd objects become children of the one before, so transform tweens run on nested objects as
    // well as roots.
    SceneObject* o = world.CreateObject("o", i % 2 ? objects.back() : nullptr);
    objects.push_back(o);
    tw.MoveTo(o->GetTransform(), Vec3(1, 2, 3), length, Ease::InOutElastic);
    tw.RotateLocalTo(o->GetTransform(), Vec3(0, 350, 0), length);
    TweenSequence seq = tw.NewSequence();
    seq.Append(tw.ScaleTo(o->GetTransform(), Vec3(2), length)).AppendWait(0.1f);
    seq.Append(tw.MoveLocalZTo(o->GetTransform(), -0.1f, length));
  }
  dials.resize(100);  // orphan some tweens too
  // Read after the setup, which may allocate; the first step, where start values are read, falls
  // inside the measured stretch.
  const size_t before = AllocationCount();
  // The longest sequence is 0.95 + 0.1 + 0.95 s, and 130 frames cover about 2.17 s.
  for (int i = 0; i < 130; ++i) tw.Step(kFrame);  // past the longest sequence, 2 s
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_EQ(tw.RunningCount(), 0u);
}

}  // namespace
}  // namespace vx::test
