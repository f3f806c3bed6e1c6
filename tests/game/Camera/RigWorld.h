// A game world for the camera rig and start platform tests: tweens, input the
// test presses by hand, a waiting line, and a camera rig whose first child is
// the main camera.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"
#include "game/Camera/CameraFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace VornexTemplate::test {

// Presses the test asks for, each for the next frame only.
class PressedInput final : public vx::InputSource {
 public:
  bool tap = false;
  bool space = false;
  void Poll(const vx::FrameTime&, vx::InputFrame& out) override {
    out.pointerPressed = out.pointerHeld = std::exchange(tap, false);
    if (std::exchange(space, false)) out.keysPressed.push_back(vx::Key::Space);
  }
};

// One world per test or per table case.
class RigWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  RigWorld() {
    auto source = std::make_unique<PressedInput>();
    input = source.get();
    world.AddSubsystem<vx::Input>().SetSource(std::move(source));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }

  // A line waiting at `position`, with a box collider for trigger calls.
  Basic::MainLine* MakeLine(const vx::Vec3& position, const std::string& name = "Line") {
    vx::SceneObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<vx::BoxCollider>();
    return o->AddComponent<Basic::MainLine>();
  }

  // A rig at `position` following `line`; its first child carries the main camera.
  Camera::CameraFollower* MakeRig(const vx::Vec3& position, Basic::MainLine* line) {
    vx::SceneObject* rig = world.CreateObject("Camera Rig");
    rig->GetTransform().SetPosition(position);
    vx::SceneObject* camera = world.CreateObject("Main Camera", rig);
    camera->SetTag(std::string(vx::Camera::kMainCameraTag));
    mainCamera = camera->AddComponent<vx::Camera>();
    auto* follower = rig->AddComponent<Camera::CameraFollower>();
    follower->Player = line;
    return follower;
  }

  vx::World world;
  vx::Tweens& tweens = world.AddSubsystem<vx::Tweens>();
  PressedInput* input = nullptr;
  vx::Camera* mainCamera = nullptr;
};

}  // namespace VornexTemplate::test
