/*
 * Turns WHEN:FILE requests into pending shots, fills each in once its moment has come and accounts
 * for them at the end. The constructor refuses a bad request before a frame is run; TakeDue
 * records the frame and the outcome in the shot; Report turns the shots into JSON.
 * ReportMissedScreenshots works from that JSON alone, so it can run after the world is gone.
 */
#include "app/run/RunScreenshots.h"

#include "app/run/InputScript.h"
#include "app/run/Runner.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace vx::app {

using Json = nlohmann::json;

RunScreenshots::RunScreenshots(const std::vector<std::string>& requests, bool canDraw, std::optional<uint64_t> frames) {
  for (const std::string& s : requests) {
    // The first colon splits the request, so FILE may hold more of them: 30:a:b.png is frame 30
    // into a:b.png.
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 1 == s.size())
      throw RunError(2, fmt::format("--screenshot needs WHEN:FILE.png, got \"{}\"", s));
    if (!canDraw) throw RunError(2, "--screenshot: this program cannot draw");
    Shot shot;
    shot.request = s;
    shot.file = s.substr(colon + 1);
    try {
      shot.when = ParseWhen(std::string_view(s).substr(0, colon));
    } catch (const std::invalid_argument& e) {
      throw RunError(2, fmt::format("--screenshot {}: {}", s, e.what()));
    }
    if (const std::string why = OutputFileProblem(shot.file); !why.empty())
      throw RunError(2, fmt::format("--screenshot {}: cannot write {}: {}", s, shot.file.string(), why));
    // Only frames: game time may run faster or slower than the frame rate.
    if (frames && !shot.when.inSeconds && shot.when.at >= static_cast<double>(*frames))
      throw RunError(2, *frames == 0 ? fmt::format("--screenshot {}: the run plays no frame", s)
                                     : fmt::format("--screenshot {}: frame {} is past the run's end (its last frame "
                                                   "is {})",
                                                   s, static_cast<uint64_t>(shot.when.at), *frames - 1));
    shots_.push_back(std::move(shot));
  }
}

void RunScreenshots::TakeDue(World& world, const Draw& draw, const ErrorCapture& errors) {
  const FrameTime& t = world.Time();
  lastFrame_ = t.frameCount - 1;
  ran_ = true;
  for (Shot& shot : shots_) {
    // At or after, not equal: a displayed frame may run several steps and jump over the moment
    // asked for. The count is one past the frame just run, so frame 30 is due at a count of 31.
    const bool due =
        shot.when.inSeconds ? t.time + 1e-9 >= shot.when.at : static_cast<double>(t.frameCount - 1) >= shot.when.at;
    if (shot.frame || !due) continue;
    // Set even if the drawing then fails, so a shot is tried once and Report can tell a failed one
    // from one not due.
    shot.frame = t.frameCount - 1;
    const size_t before = errors.Lines().size();
    shot.written = draw(world, shot.file);
    if (!shot.written) {
      const auto& lines = errors.Lines();
      // The first line logged during this draw is the reason; lines from before it belong to
      // something else.
      shot.error = lines.size() > before ? lines[before] : "the frame could not be drawn";
    }
  }
}

Json RunScreenshots::Report() const {
  Json out = Json::array();
  for (const Shot& shot : shots_) {
    Json entry = {{"frame", shot.frame ? Json(*shot.frame) : Json(nullptr)},
                  {"file", shot.file.string()},
                  {"written", shot.written}};
    if (!shot.frame)
      entry["error"] = ran_ ? fmt::format("the run ended after frame {}, before it was due", lastFrame_)
                            : std::string("the run played no frame");
    else if (!shot.written)
      entry["error"] = shot.error;
    out.push_back(std::move(entry));
  }
  return out;
}

int ReportMissedScreenshots(const Json& report, const std::string& command, bool endKnown) {
  if (!report.contains("screenshots")) return 0;
  int status = 0;
  for (const Json& shot : report["screenshots"]) {
    if (shot.value("written", false)) continue;
    std::fprintf(stderr, "vornex %s: screenshot %s not written: %s\n", command.c_str(), shot.value("file", "").c_str(),
                 shot.value("error", "").c_str());
    // A frame number means the drawing was tried and failed. Status 1 outranks 2 in either order,
    // since 2 is taken only while the status is 0.
    if (!shot["frame"].is_null())
      status = 1;
    else if (endKnown && status == 0)
      status = 2;
  }
  return status;
}

}  // namespace vx::app
