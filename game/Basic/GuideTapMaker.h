// Records where the player turns: at every press while the line runs on the
// ground it drops a copy of its marker template just below its own position.
// It ticks before the line, so the press that starts a run finds it not yet
// started, and its position is where the line stands as it turns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/math/Vector.h"

#include <vector>

namespace VornexTemplate::Basic {

class GuideTapMaker : public vx::Component {
  VX_COMPONENT(GuideTapMaker)
 public:
  static constexpr int kExecutionOrder = -10;  // before MainLine (0)
  static constexpr float kDropDepth = 0.45f;   // below the maker's position

  vx::Weak<vx::SceneObject> GuideTap;  // the marker template (carries a GuideTap)

  void Tick() override;

  // Where each marker was dropped, in order (the markers themselves may be consumed since).
  const std::vector<vx::Vec3>& Dropped() const { return *dropped_; }

 private:
  vx::NotCopied<std::vector<vx::Vec3>> dropped_;
};

}  // namespace VornexTemplate::Basic
