#pragma once

namespace vx {

// Registers Rigidbody, BoxCollider and SphereCollider by name for scene files.
void RegisterPhysicsComponents();

}  // namespace vx
