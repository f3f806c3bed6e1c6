#include "TestComponents.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vx::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class SchedulingTest : public testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    recorder = world.CreateObject("a")->AddComponent<Recorder>();
    world.Frame(kDt);  // started
  }
  // Frames run until the recorder's count changes; returns how many.
  int FramesUntilBump(int limit = 1000) {
    const int before = recorder->Count;
    for (int i = 1; i <= limit; ++i) {
      world.Frame(kDt);
      if (recorder->Count != before) return i;
    }
    return -1;
  }
  World world;
  Recorder* recorder = nullptr;
};

TEST_F(SchedulingTest, DelayedCallRunsOnceAfterItsDelay) {
  recorder->Invoke("Bump", 1.0);
  EXPECT_TRUE(recorder->IsInvoking("Bump"));
  EXPECT_EQ(FramesUntilBump(), 60);
  for (int i = 0; i < 120; ++i) world.Frame(kDt);
  EXPECT_EQ(recorder->Count, 1);
  EXPECT_FALSE(recorder->IsInvoking("Bump"));
}

TEST_F(SchedulingTest, RepeatingCallKeepsTimeAndCatchesUpWithinAFrame) {
  recorder->InvokeRepeating("Bump", 0.0, 1.2);
  world.Frame(kDt);
  EXPECT_EQ(recorder->Count, 1);  // first delay 0: this frame
  for (int i = 0; i < 72 * 10; ++i) world.Frame(kDt);
  EXPECT_EQ(recorder->Count, 11);
  recorder->CancelInvoke("Bump");
  for (int i = 0; i < 200; ++i) world.Frame(kDt);
  EXPECT_EQ(recorder->Count, 11);

  // An interval shorter than a frame runs once per interval, not once per frame.
  recorder->Count = 0;
  recorder->InvokeRepeating("Bump", 0.0, 0.005);
  for (int i = 0; i < 60; ++i) world.Frame(kDt);
  EXPECT_NEAR(recorder->Count, 201, 1);
}

// Calls due in one frame run earliest due first; cancelling by name leaves the
// component's other calls; a call scheduled by a running call waits a frame.
TEST_F(SchedulingTest, DueCallsRunInDueOrderAndCancelByName) {
  auto* other = world.CreateObject("b")->AddComponent<Recorder>();
  other->Label = "b";
  recorder->Invoke("Bump", 0.003);
  other->Invoke("Bump", 0.001);
  recorder->Invoke("Ping", 0.002);
  other->Invoke("Ping", 0.002);  // due together: the one scheduled first runs first
  recorder->InvokeRepeating("Bump", 5.0, 1.0);
  recorder->CancelInvoke("Bump");
  EXPECT_FALSE(recorder->IsInvoking("Bump"));
  EXPECT_TRUE(recorder->IsInvoking("Ping"));
  const auto calls = [] {
    std::vector<std::string> out;
    for (const std::string& line : Journal())
      if (line.ends_with("Bump") || line.ends_with("Ping") || line.ends_with("Chain")) out.push_back(line);
    return out;
  };
  Journal().clear();
  world.Frame(kDt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"b:Bump", "r:Ping", "b:Ping"}));

  Journal().clear();
  recorder->Invoke("Chain", 0.0);
  world.Frame(kDt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r:Chain"}));
  world.Frame(kDt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r:Chain", "r:Bump"}));
}

TEST_F(SchedulingTest, ZeroOrUnknownRepeatIsRefusedWithAnError) {
  ErrorCapture errors;
  recorder->InvokeRepeating("Bump", 0.0, 0.0);
  recorder->Invoke("NoSuchOperation", 0.0);
  EXPECT_FALSE(recorder->IsInvoking("Bump"));
  EXPECT_EQ(errors.Lines().size(), 2u);
  EXPECT_TRUE(errors.Contains("interval"));
  EXPECT_TRUE(errors.Contains("NoSuchOperation"));
  EXPECT_EQ(FramesUntilBump(10), -1);
  // An operation that takes an argument cannot be a delayed call: named when it is due.
  recorder->Invoke("Add", 0.0);
  world.Frame(kDt);
  EXPECT_TRUE(errors.Contains("Recorder.Add takes 1 argument(s), given 0")) << errors.Lines().back();
  EXPECT_EQ(recorder->Count, 0);
}

TEST_F(SchedulingTest, CallsAndRoutinesStopWithTheirComponent) {
  recorder->InvokeRepeating("Bump", 0.5, 0.5);
  int steps = 0;
  recorder->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(steps));
  EXPECT_EQ(steps, 1);  // ran to its first wait at once
  world.Destroy(recorder->Object());
  world.Frame(kDt);
  const int afterDestroy = steps;
  for (int i = 0; i < 100; ++i) world.Frame(kDt);
  EXPECT_EQ(steps, afterDestroy);
  EXPECT_EQ(world.Calls().Count(), 0u);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// A routine stopped by another one in the same frame does not take that step.
TEST_F(SchedulingTest, ARoutineStoppedByAnotherMidFrameTakesNoFurtherStep) {
  int a = 0, b = 0;
  RoutineHandle second;
  recorder->StartRoutine([](World& w, int& n, RoutineHandle& victim) -> Routine {
    for (;;) {
      if (++n == 3) w.Routines().Stop(victim);
      co_await NextFrame{};
    }
  }(world, a, second));
  second = recorder->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(b));
  for (int i = 0; i < 5; ++i) world.Frame(kDt);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 2);  // its first step at the start, one more, then stopped before the third
  EXPECT_EQ(world.Routines().Count(), 1u);
}

TEST_F(SchedulingTest, RoutinesWaitFramesAndSecondsOfGameTime) {
  std::vector<uint64_t> frames;
  recorder->StartRoutine([](World& w, std::vector<uint64_t>& out) -> Routine {
    out.push_back(w.Time().frameCount);
    co_await NextFrame{};
    out.push_back(w.Time().frameCount);
    co_await WaitSeconds{0.5};
    out.push_back(w.Time().frameCount);
  }(world, frames));
  const uint64_t start = world.Time().frameCount;
  world.SetTimeScale(2.0f);  // 0.5 s of game time is 15 frames at double speed
  for (int i = 0; i < 40; ++i) world.Frame(kDt);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], start);  // the routine phase of the next frame run (index `start`)
  EXPECT_EQ(frames[2], start + 15);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(SchedulingTest, EventListsCallOperationsInOrderAndSkipDestroyedTargets) {
  auto* second = world.CreateObject("b")->AddComponent<Recorder>();
  second->Label = "b";
  EventList list;
  list.AddListener(*recorder, "Bump");
  list.AddListener(*second, "Add", nlohmann::json::array({5}));
  list.AddListener(*recorder, "Bump");
  Journal().clear();
  list.Invoke();
  EXPECT_EQ(recorder->Count, 2);
  EXPECT_EQ(second->Count, 5);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r:Bump", "r:Bump"}));
  world.DestroyImmediate(second->Object());
  list.Invoke();
  EXPECT_EQ(recorder->Count, 4);
}

// A listener that invokes its own list again (a turn listener that turns) would
// recurse until the stack overflows; so would a long chain of lists each
// calling the next. Both stop, with one error line naming the list, and the
// next invocation runs as usual.
TEST_F(SchedulingTest, EventListsThatInvokeThemselvesStopWithOneErrorLine) {
  struct Case {
    const char* name;
    int holders;        // each one's OnPoke pokes the next, the last one pokes the first
    int expectedPokes;  // calls of Poke for one outer invocation
    const char* message;
  };
  const Case cases[] = {
      {"a list calling itself", 1, EventList::kMaxReentry + 1, "its listeners invoke it again"},
      {"two lists calling each other", 2, 2 * EventList::kMaxReentry + 1, "its listeners invoke it again"},
      {"a chain longer than the nesting allows", 200, EventList::kMaxNesting + 1, "invoke each other more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RefHolder*> holders;
    for (int i = 0; i < c.holders; ++i) {
      holders.push_back(world.CreateObject(fmt::format("h{}", i))->AddComponent<RefHolder>());
      holders.back()->OnPoke.label = fmt::format("h{}/RefHolder.OnPoke", i);
    }
    for (int i = 0; i < c.holders; ++i) holders[i]->OnPoke.AddListener(*holders[(i + 1) % c.holders], "Poke");
    ErrorCapture errors;
    for (int round = 0; round < 2; ++round) {
      for (RefHolder* h : holders) h->Pokes = 0;
      holders[0]->Poke();
      int pokes = 0;
      for (RefHolder* h : holders) pokes += h->Pokes;
      EXPECT_EQ(pokes, c.expectedPokes) << "round " << round;
    }
    ASSERT_EQ(errors.Lines().size(), 1u) << "one line, not one per skipped invocation or per round";
    EXPECT_NE(errors.Lines()[0].find(c.message), std::string::npos) << errors.Lines()[0];
    EXPECT_NE(errors.Lines()[0].find("RefHolder.OnPoke"), std::string::npos) << errors.Lines()[0];
    for (RefHolder* h : holders) world.DestroyImmediate(h->Component::Object());
  }
}

}  // namespace
}  // namespace vx::test
