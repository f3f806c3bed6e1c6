// The corner of a line body piece that begins a turn. Pieces begin at the
// head's centre, so where the line turns, the part of the head's square
// outside the bend belongs to neither the old piece nor the new one, and the
// floor or the background shows through the body there. A block as wide and
// tall as the body, square in plan and centred where the new piece begins,
// closes it. The block is drawn only (no collider, no tag, so nothing of the
// run sees it) and goes when its piece goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace VornexTemplate::Basic {

class LineCorner : public vx::Component {
  VX_COMPONENT(LineCorner)
 public:
  // Lays the corner block on `piece` when its heading differs from `previous`'s;
  // pieces of one heading meet end to end and need none.
  static void Lay(vx::SceneObject& piece, const vx::SceneObject& previous);

  vx::SceneObject* Block() const { return block_.Get(); }

  void OnDestroy() override;

 private:
  vx::Weak<vx::SceneObject> block_;
};

}  // namespace VornexTemplate::Basic
