#include "PhysicsFixture.h"

namespace vx::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, DebugFall) {
  SceneObject* box = BodyBox("box", Vec3(0, 5, 0));
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    fprintf(stderr, "y %.6f vy %.6f\n", box->GetTransform().Position().y, box->GetComponent<Rigidbody>()->Velocity().y);
  }
}

}  // namespace
}  // namespace vx::test
