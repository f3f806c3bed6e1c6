// The camera that follows the line, as the line's course sees it: the start
// platform holds it (the component switched off), the finish stops it where it
// is, a revival sets it following again. The camera rig's follower implements
// it; the line finds it on the parent of its camera (MainLine::Follower), so
// the line's parts need nothing of the rig itself.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class LineCamera : public vx::Component {
 public:
  // The follow step's master switch.
  virtual bool IsFollowing() const = 0;
  virtual void SetFollowing(bool following) = 0;
};

}  // namespace VornexTemplate::Basic
