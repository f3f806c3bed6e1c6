/*
 * Copies the road template beneath the line's current body piece on a press and sizes the copy
 * from that piece.
 */
#include "game/Basic/RoadMaker.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(RoadMaker)
void RoadMaker::Describe(vx::TypeBuilder<RoadMaker>& t) {
  t.Field("cube", &RoadMaker::cube)
      .Field("roadWidth", &RoadMaker::roadWidth)
      .Field("MainLineCom", &RoadMaker::MainLineCom)
      .Field("road", &RoadMaker::road)
      .Priority(kExecutionOrder);
}

void RoadMaker::OnStart() { MainLineCom = GetComponent<MainLine>(); }

void RoadMaker::Tick() {
  MainLine* line = MainLineCom.Get();
  vx::SceneObject* piece = cube.Get();
  if (!line || !piece) return;
  // Before the start LineBody is the body template, not a piece being laid.
  if (!line->start) return;
  vx::SceneObject* body = line->LineBody.Get();
  const auto* input = GetWorld().Get<vx::Input>();
  if (!body || !input) return;
  // A held pointer passes the input test on every frame, so it is keydown that stops a long hold
  // from laying piece after piece.
  if (!(input->PointerHeld() || input->KeyPressed(vx::Key::Space)) || line->keydown) return;
  const vx::Transform& b = body->GetTransform();
  // The drop of one unit is along the world's y axis, however the body is rotated.
  vx::SceneObject* copy = GetWorld().Copy(*piece, b.Position() - vx::Vec3(0.0f, 1.0f, 0.0f), b.Rotation());
  const vx::Vec3 s = b.LocalScale();
  // Replaces the template's own scale: a body 1 wide and 4 long with roadWidth 2 gives a piece 3
  // by 6, 1 high.
  copy->GetTransform().SetLocalScale({s.x + roadWidth, 1.0f, s.z + roadWidth});
  road = copy;
}

}  // namespace VornexTemplate::Basic
