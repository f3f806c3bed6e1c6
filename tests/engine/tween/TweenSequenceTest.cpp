/*
 * Tests sequences, which play tweens and waits one after another on a single clock. Tweens are
 * created as usual and then appended, after which they advance only as the sequence is stepped.
 * The tests follow that clock closely: what each step starts from, how time left over moves into
 * the next step, and what happens to the schedule when a step is killed or loses its target. The
 * last test covers appends that must be refused, each with one logged error.
 */
#include "TweenTargets.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>

namespace vx::test {
namespace {

TEST(TweenSequenceTest, PlaysTweensAndWaitsInOrderEachStartingFromWhatItFindsThen) {
  Tweens tw;
  Dial dial;
  TweenSequence seq = tw.NewSequence();
  // The timeline: first tween from 0 to 1 s, wait to 1.5 s, second tween to 2.5 s, closing wait to
  // 4.5 s.
  seq.Append(tw.To(dial, &Dial::Value, 10.0f, 1.0f, Ease::Linear)).AppendWait(0.5f);
  seq.Append(tw.To(dial, &Dial::Value, 20.0f, 1.0f, Ease::Linear)).AppendWait(2.0f);
  EXPECT_EQ(tw.RunningCount(), 1u);  // the sequence; its tweens play only through it

  auto stepSeconds = [&](float seconds) {
    // Plays whole frames at 60 per second. Adding 0.5 before the cast rounds to the nearest frame,
    // so a product that falls just below 30 still gives 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) tw.Step(kFrame);
  };
  stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(dial.Value, 5.0f);
  stepSeconds(0.75f);
  EXPECT_EQ(dial.Value, 10.0f);  // the first tween done, now waiting
  dial.Value = 100.0f;           // whatever is there when the second tween begins is its start
  stepSeconds(0.75f);
  // At 2 s the second tween is halfway from the 100 found at its start to its target of 20. The
  // tolerance covers the sum of many small frame times.
  EXPECT_NEAR(dial.Value, 60.0f, 1e-3f);
  stepSeconds(0.5f);
  EXPECT_EQ(dial.Value, 20.0f);
  // The closing wait only lengthens the sequence: 1 + 0.5 + 1 + 2 seconds in all.
  stepSeconds(2.0f - kFrame);
  // One frame short of 4.5 s, so the sequence must still be waiting.
  EXPECT_TRUE(seq.IsRunning());
  tw.Step(kFrame);
  EXPECT_FALSE(seq.IsRunning());
  EXPECT_EQ(tw.RunningCount(), 0u);
}

TEST(TweenSequenceTest, TimeLeftOverByOneStepCarriesIntoTheNext) {
  Tweens tw;
  Dial dial;
  TweenSequence seq = tw.NewSequence();
  seq.Append(tw.To(dial, &Dial::Value, 1.0f, 0.01f, Ease::Linear));
  seq.Append(tw.To(dial, &Dial::Vector, Vec3(0, 0, 0), 0.0f));  // zero-length steps cost no frame
  seq.AppendWait(0.0f);
  seq.Append(tw.To(dial, &Dial::Value, 3.0f, 0.01f, Ease::Linear));
  // Set away from zero after the append, so that reading zero below proves the zero-length tween
  // really ran.
  dial.Vector = {1, 1, 1};
  tw.Step(0.015f);
  EXPECT_EQ(dial.Vector, Vec3(0.0f));
  // Of the 0.015 s, the first tween takes 0.01 and the zero-length steps nothing. The remaining
  // 0.005 is half of the last tween, which goes from 1 to 3 and so stands at 2.
  EXPECT_NEAR(dial.Value, 2.0f, 1e-4f);
  tw.Step(0.005f);
  EXPECT_EQ(dial.Value, 3.0f);
  EXPECT_FALSE(seq.IsRunning());
}

TEST(TweenSequenceTest, AnEmptySequenceEndsAtItsFirstStep) {
  Tweens tw;
  TweenSequence seq = tw.NewSequence();
  // A new sequence counts as running before it has any steps, which leaves time to append to it
  // until the next Step.
  EXPECT_TRUE(seq.IsRunning());
  tw.Step(kFrame);
  EXPECT_FALSE(seq.IsRunning());
}

TEST(TweenSequenceTest, KillingTheSequenceStopsItWhereItIs) {
  Tweens tw;
  Dial dial;
  TweenSequence seq = tw.NewSequence();
  const TweenHandle first = tw.To(dial, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  const TweenHandle second = tw.To(dial, &Dial::Value, 20.0f, 1.0f, Ease::Linear);
  seq.Append(first).Append(second);
  tw.Step(0.5f);
  EXPECT_TRUE(first.IsRunning());
  seq.Kill();
  // Killing the sequence also ends the handles of its steps, both the one in play and the one that
  // had not begun.
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(second.IsRunning());
  tw.Step(1.0f);
  EXPECT_FLOAT_EQ(dial.Value, 5.0f);
  // Killing a sequence that has already ended must do no harm.
  seq.Kill();

  // Killed by a setter of its own step: the steps after it never play.
  Dial gate;
  TweenSequence stopped = tw.NewSequence();
  stopped.Append(tw.To(
      gate, [&] { return gate.Value; },
      [&](float v) {
        gate.Value = v;
        // The kill arrives in the middle of Step, from inside a setter. The sequence therefore has
        // to check that it is still alive after each setter call, before it moves on.
        if (v >= 1.0f) stopped.Kill();
      },
      1.0f, 0.1f, Ease::Linear));
  stopped.Append(tw.To(gate, &Dial::Vector, Vec3(5, 5, 5), 0.0f));
  // Far longer than the 0.1 s tween, so 0.4 s is left over. Without the kill, the zero-length
  // tween after it would play in this same call and set Vector to 5.
  tw.Step(0.5f);
  EXPECT_EQ(gate.Value, 1.0f);
  EXPECT_EQ(gate.Vector, Vec3(0.0f));
  EXPECT_FALSE(stopped.IsRunning());
}

// Waits end on the step whose deltas reach them, though the deltas summed in
// floating point fall a hair short (three steps of 0.1f sum to less than 0.3f).
TEST(TweenSequenceTest, AWaitEndsOnTheStepThatReachesIt) {
  Tweens tw;
  Dial dial;
  TweenSequence seq = tw.NewSequence();
  seq.AppendWait(0.3f);
  const TweenHandle step = tw.To(dial, &Dial::Value, 1.0f, 0.1f, Ease::Linear);
  seq.Append(step);
  seq.AppendWait(1.0f);
  // The same wait on its own: its end shows directly in IsRunning, whereas the longer sequence
  // stays running either way.
  TweenSequence pause = tw.NewSequence();
  pause.AppendWait(0.3f);
  for (int i = 0; i < 3; ++i) tw.Step(0.1f);
  EXPECT_FALSE(pause.IsRunning());
  // The wait used up all three steps, so no time has passed into the tween yet.
  EXPECT_EQ(dial.Value, 0.0f);
  tw.Step(0.05f);
  // Half of the tween's 0.1 s. Had the wait ended one step late, the value would still be 0 here.
  EXPECT_FLOAT_EQ(dial.Value, 0.5f);
  tw.Step(0.05f);
  EXPECT_EQ(dial.Value, 1.0f);
  // Done, though the sequence around it waits on.
  EXPECT_FALSE(step.IsRunning());
  EXPECT_TRUE(seq.IsRunning());
}

TEST(TweenSequenceTest, AKilledOrOrphanedStepKeepsItsTimeSoLaterStepsPlayOnSchedule) {
  Tweens tw;
  Dial a, b;
  // Held by pointer so that it can be destroyed while its tween is still waiting in the sequence.
  auto c = std::make_unique<Dial>();
  TweenSequence seq = tw.NewSequence();
  const TweenHandle ofA = tw.To(a, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  seq.Append(ofA);
  seq.Append(tw.To(*c, &Dial::Value, 10.0f, 1.0f, Ease::Linear));
  // Each tween owns one second: a from 0 to 1, c from 1 to 2, b from 2 to 3.
  seq.Append(tw.To(b, &Dial::Value, 10.0f, 1.0f, Ease::Linear));
  tw.Step(0.5f);
  tw.KillAll(a);
  EXPECT_FALSE(ofA.IsRunning());
  EXPECT_TRUE(seq.IsRunning());
  // Nobody kills this tween. Its turn comes with the target already gone, so it must pass its
  // second without touching the object.
  c.reset();
  tw.Step(1.5f);  // through the rest of a's second and all of c's
  EXPECT_FLOAT_EQ(a.Value, 5.0f);
  // The clock is at exactly 2 s, where b's turn begins. If the lost steps gave up their time, b
  // would have moved by now.
  EXPECT_EQ(b.Value, 0.0f);
  tw.Step(0.25f);
  EXPECT_FLOAT_EQ(b.Value, 2.5f);
  tw.Step(0.75f);
  EXPECT_EQ(b.Value, 10.0f);
  EXPECT_FALSE(seq.IsRunning());
}

TEST(TweenSequenceTest, RefusesWhatCannotBeAppendedAndSaysWhy) {
  Tweens tw;
  Dial dial;
  TweenSequence seq = tw.NewSequence();
  const TweenHandle playing = tw.To(dial, &Dial::Value, 10.0f, 1.0f, Ease::Linear);
  // Starts both the tween and the sequence. The sequence is empty, so this step also ends it, yet
  // later appends are refused because it has started.
  tw.Step(0.1f);
  // Created after the step, so it has not started playing and can still be appended.
  const TweenHandle fresh = tw.To(dial, &Dial::Vector, Vec3(1), 1.0f);
  Tweens elsewhere;
  const TweenHandle foreign = elsewhere.To(dial, &Dial::Tint, Color::White(), 1.0f);

  // The appends are stored as functions and run inside the loop, so each error lands in the
  // capture made for its own case.
  const struct {
    const char* what;
    std::function<void()> append;
    const char* message;
  } cases[] = {
      {"a playing tween", [&] { tw.NewSequence().Append(playing); }, "already started playing"},
      {"a sequence", [&] { tw.NewSequence().Append(tw.NewSequence()); }, "cannot append a sequence to a sequence"},
      {"a foreign tween", [&] { tw.NewSequence().Append(foreign); }, "belongs to another tween library"},
      {"a killed tween",
       [&] {
         const TweenHandle h = tw.To(dial, &Dial::Value, 1.0f, 1.0f);
         h.Kill();
         tw.NewSequence().Append(h);
       },
       "has ended, been killed"},
      {"to a started sequence", [&] { seq.Append(fresh); }, "sequence that has started playing"},
      {"a wait to a started sequence", [&] { seq.AppendWait(1.0f); }, "sequence that has started playing"},
      {"to no sequence", [&] { TweenSequence().Append(fresh); }, "refers to no sequence"},
      {"a negative wait", [&] { tw.NewSequence().AppendWait(-2.0f); }, "tween wait -2 is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorCapture errors;
    c.append();
    // A refusal is logged once and does not throw.
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find(c.message), std::string::npos) << errors.Lines()[0];
  }

  // A tween appended twice is taken once.
  TweenSequence other = tw.NewSequence();
  // The refused appends above must not have claimed this tween. That it is taken here shows in the
  // next append's complaint that it already belongs to a sequence.
  other.Append(fresh);
  ErrorCapture errors;
  tw.NewSequence().Append(fresh);
  EXPECT_TRUE(errors.Contains("already belongs to a sequence"));

  // Refused tweens run on by themselves.
  tw.Step(0.9f);
  // 0.1 s before the table and 0.9 s now complete its one second; the cases between them advance
  // no time.
  EXPECT_EQ(dial.Value, 10.0f);
  EXPECT_FALSE(playing.IsRunning());
}

}  // namespace
}  // namespace vx::test
