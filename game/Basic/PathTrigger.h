// A course trigger whose passing leaves state of its own behind (a one-shot
// turn spent, objects switched). The line tells its newest crown of each one
// it passes (MainLine::Passed); a revival at that crown asks them, newest
// first, to take back what the passing did, so the course ahead is as it was
// when the line took the crown. Triggers without state of their own need no
// re-arming: what they changed on the line is part of the crown's course.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class PathTrigger : public vx::Component {
 public:
  virtual void Rearm() = 0;
};

}  // namespace VornexTemplate::Basic
