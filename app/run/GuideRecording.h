// `vornex run LEVEL --input SCRIPT --record-guides OUT`: the level's guide
// tap makers are switched on for the run, and OUT is the level's scene file
// again with one marker object (a copy of the maker's template entries) at
// each place a maker dropped one. Nothing else of the file changes.
#pragma once

#include "app/run/Runner.h"

namespace vx::app {

GuideRecorder MakeGuideRecorder();

}  // namespace vx::app
