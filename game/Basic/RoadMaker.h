// Lays a flat road piece under the line's current body piece when a press
// arrives while the line's turn latch is clear, once the run has started
// (before it the line's body is its template, under which nothing belongs).
// Ticks before the line, so the press that turns the line still finds the
// latch clear.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class MainLine;

class RoadMaker : public vx::Component {
  VX_COMPONENT(RoadMaker)
 public:
  static constexpr int kExecutionOrder = -10;  // before MainLine (0)

  vx::Weak<vx::SceneObject> cube;  // the road piece template
  float roadWidth = 0.0f;          // added to the piece's width and length
  vx::Weak<MainLine> MainLineCom;  // the line on the same object, found at start
  vx::Weak<vx::SceneObject> road;  // the piece created last

  void OnStart() override;
  void Tick() override;
};

}  // namespace VornexTemplate::Basic
