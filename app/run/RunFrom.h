// `vornex run LEVEL --from SECONDS`: the run starts at a moment of the song.
// The level plays itself up to it (headless autoplay: its guide markers turn
// and the autoplay script's taps launch the platform and start the run, as
// the editor's ghost path does), then the guide markers stop turning and the
// run goes on from there with the options' input and limits. So the line
// stands, heads and runs as the full run has it at that moment, and the
// scenery is as far as the run set it going.
#pragma once

#include "app/run/Runner.h"

namespace vx::app {

RunStart MakeRunStart();

}  // namespace vx::app
