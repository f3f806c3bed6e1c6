// What a hostile or broken level can ask of the physics: colliders heaped at
// one point, and gravity near the float range. Each step must stay near
// linear in what the scene holds, and nothing may reach infinity.
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/PairLimitedBroadphase.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vx::test {
namespace {

using ExtremeSceneTest = PhysicsTest;

// Before the limits, the static heap's seam tests scanned the whole heap for
// every contact (several seconds a step at 10,000) and the body heap made a
// pair of every two bodies (half a million, most of a second a step and more
// than a gigabyte); with the pairs capped, 10,000 bodies still took 2.2 s a
// step while the broadphase looked for (and refused) 50 million pairs, and
// 0.6 s while it kept their tree as a list. Bringing the heap into Bullet's
// world takes two steps of Bullet's own cost; the steps after them are timed,
// against about ten times what they take now on a loaded machine, far below
// what the quadratic costs took; the pairs are counted. Building the body
// heap, its first two steps and its removal took 4 s at 10,000 bodies (each
// insert into the tree walked it as a list, and each body that lost its
// shape on removal searched the whole heap), eleven to fifteen times the
// 1,000-body figure. Now it is about four times (both keep the same 20,000
// pairs, so the larger heap adds only its bodies); more than eight is a
// quadratic cost back. A ratio, which the machine's load changes less than a
// time.
TEST_F(ExtremeSceneTest, CollidersHeapedAtOnePointStepNearLinearly) {
  struct Case {
    const char* name;
    int statics, bodies;
    float height;  // of the bodies' centres, over the unit boxes' centres at the origin
    double secondsPerStep;
  };
  double bodyHeapSeconds[2] = {0.0, 0.0};  // building, settling and removing 1,000 and 10,000 bodies
  // Resting on the heap, every contact's seam test looks just past the top
  // face, where no box of the heap is: a test that stops at the first box
  // containing the point still visits them all.
  for (const Case& c :
       {Case{"one body on 10,000 static boxes", 10000, 1, 0.99f, 0.5},
        Case{"1,000 bodies on one tile", 1, 1000, 0.9f, 1.0}, Case{"10,000 bodies on one tile", 1, 10000, 0.9f, 0.3}}) {
    SCOPED_TRACE(c.name);
    ErrorCapture errors;
    const auto built = std::chrono::steady_clock::now();
    auto heap = std::make_unique<World>();
    Physics& p = heap->AddSubsystem<Physics>();
    {
      World::BuildScope scope(*heap);
      for (int i = 0; i < c.statics; ++i) heap->CreateObject("Heap")->AddComponent<BoxCollider>();
      for (int i = 0; i < c.bodies; ++i) {
        SceneObject* body = heap->CreateObject("Body");
        body->GetTransform().SetPosition(Vec3(0.0f, c.height, 0.0f));
        body->AddComponent<BoxCollider>();
        body->AddComponent<Rigidbody>();
      }
    }
    p.Step();
    p.Step();
    const double settling = std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
    constexpr int kSteps = 3;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) p.Step();
    const auto stepped = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(stepped - start).count();
    EXPECT_LT(seconds / kSteps, c.secondsPerStep);
    EXPECT_LE(p.GetCounts().overlappingPairs, static_cast<size_t>(PairLimitedBroadphase::kMaxPairs));
    const bool overLimit =
        static_cast<size_t>(c.statics + c.bodies) * (c.bodies - 1) / 2 > PairLimitedBroadphase::kMaxPairs;
    ASSERT_EQ(errors.Lines().size(), overLimit ? 1u : 0u) << "one line for the whole heap";
    if (overLimit) {
      EXPECT_TRUE(errors.Contains("pairs of colliders overlap at once (\"Body\"")) << errors.Lines()[0];
    }
    heap.reset();
    const double removing = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepped).count();
    if (c.bodies >= 1000) bodyHeapSeconds[c.bodies == 1000 ? 0 : 1] = settling + removing;
  }
  EXPECT_LT(bodyHeapSeconds[1], 8.0 * bodyHeapSeconds[0])
      << "building, settling and removing: " << bodyHeapSeconds[0] << " s for 1,000 bodies, " << bodyHeapSeconds[1]
      << " s for 10,000";
}

// Colliders can be refused outside a step (a body that joins a full heap),
// and be gone before the step that reports it: the report names what is
// still there and reads nothing that was freed.
TEST_F(ExtremeSceneTest, ARefusedColliderDestroyedBeforeTheReportIsNotRead) {
  World heap;
  Physics& p = heap.AddSubsystem<Physics>();
  std::vector<SceneObject*> bodies;
  {
    World::BuildScope scope(heap);
    for (int i = 0; i < 300; ++i) {
      SceneObject* body = heap.CreateObject("Body " + std::to_string(i));
      body->AddComponent<BoxCollider>();
      body->AddComponent<Rigidbody>();
      bodies.push_back(body);
    }
  }
  ErrorCapture errors;
  for (size_t i = 0; i + 1 < bodies.size(); ++i) heap.DestroyImmediate(*bodies[i]);
  p.Step();
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("pairs of colliders overlap at once")) << errors.Lines()[0];
}

// A gravity of 1e38 takes a falling body past the float range within a few
// steps: it is held where it was, with one error line, and rays still work.
TEST_F(ExtremeSceneTest, ABodyThatWouldLeaveTheFloatRangeIsHeldWithOneErrorLine) {
  for (const Vec3 gravity : {Vec3(0.0f, -1e38f, 0.0f), Vec3(3e38f, 0.0f, 0.0f)}) {
    World falling;
    Physics& p = falling.AddSubsystem<Physics>();
    p.SetGravity(gravity);
    SceneObject* body = falling.CreateObject("Line");
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>();
    ErrorCapture errors;
    for (int i = 0; i < 300; ++i) {
      p.Step();
      const Vec3 at = body->GetTransform().Position();
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "step " << i;
      (void)p.Raycast(at, kDown, 0.6f);
    }
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains("\"Line\": the rigid body's position or velocity went beyond")) << errors.Lines()[0];
    const Vec3 v = body->GetComponent<Rigidbody>()->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

}  // namespace
}  // namespace vx::test
