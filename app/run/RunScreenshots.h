// The runner's --screenshot WHEN:FILE.png requests: checked before the run,
// drawn as their moments come, and accounted for after it, so a screenshot
// asked for is either written or named on standard error with the reason.
#pragma once

#include "engine/input/Input.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {
class ErrorCapture;
class World;
}  // namespace vx

namespace vx::app {

class RunScreenshots {
 public:
  using Draw = std::function<bool(World&, const std::filesystem::path&)>;

  // Throws RunError(2) for a request not of the form WHEN:FILE, a program
  // that cannot draw, a file that may not be written (a folder, a device,
  // a link) and, when the run's frame count is known, a frame past its end.
  RunScreenshots(const std::vector<std::string>& requests, bool canDraw, std::optional<uint64_t> frames);

  bool Empty() const { return shots_.empty(); }
  // After each frame: draws those now due. The error-log lines a failed one
  // writes (captured by `errors`) are kept as its reason.
  void TakeDue(World& world, const Draw& draw, const ErrorCapture& errors);
  // The report's "screenshots", in the order asked: the frame drawn (null
  // when none was), the file, whether it was written and, if not, why not.
  nlohmann::json Report() const;

 private:
  struct Shot {
    std::string request;
    ScriptedInput::When when;
    std::filesystem::path file;
    std::optional<uint64_t> frame;  // the frame it was drawn after, once due
    bool written = false;
    std::string error;
  };
  std::vector<Shot> shots_;
  uint64_t lastFrame_ = 0;  // the last frame run, for the reason of those never due
  bool ran_ = false;
};

// After a run, from its report: a line on standard error for each screenshot
// not written, and the exit status they call for: 1 when a file could not be
// written, 2 when the run ended before one was due and `endKnown` (the run
// had a set length, or was asked to stop on its own), else 0.
int ReportMissedScreenshots(const nlohmann::json& report, const std::string& command, bool endKnown);

}  // namespace vx::app
