#include "app/run/AutoplayPath.h"

#include "app/run/Runner.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/Basic/Autoplay.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace vx::app {

namespace {

using editor::GhostPath;
using VornexTemplate::Basic::MainLine;

constexpr int kFps = GhostPath::kFps;
constexpr size_t kStillFrames = kFps;          // a second without moving: the line stopped
constexpr size_t kAfterSongFrames = 2 * kFps;  // the song over this long and no finish: out of time
constexpr size_t kMostFrames = 600 * kFps;
constexpr size_t kNeverStartedFrames = 10 * kFps;  // the autoplay's start tap comes within two seconds

// Records the line after each frame and ends the run when its path is known.
class PathFeed final : public FrameFeed {
 public:
  explicit PathFeed(GhostPath& path) : path_(path) {}
  void Attach(World&, const RunOptions&) override {}
  // One step a frame: the path has a point per step, as a run's trace does.
  std::optional<FrameSteps> NextFrame(World&) override {
    if (done_ || path_.positions.size() >= kMostFrames) return std::nullopt;
    return FrameSteps{1, 1.0f / static_cast<float>(kFps)};
  }
  void FrameDone(World& world) override {
    const MainLine* line = world.FindFirst<MainLine>();
    if (!line) return Finish(GhostPath::End::Stopped, "the scene has no line");
    const Vec3 at = line->GetTransform().Position();
    AudioSource* song = line->start_audio.Get();
    const double playing = song && song->IsPlaying() ? song->Time() : 0.0;
    const double last = path_.songTimes.empty() ? 0.0 : path_.songTimes.back();
    path_.positions.push_back(at);
    path_.songTimes.push_back(std::max(last, playing));  // a song that ran out reads 0
    highest_ = line->start ? std::max(highest_, at.y) : at.y;
    const size_t frame = path_.positions.size() - 1;
    const double when = path_.songTimes.back();
    if (line->Win) return Finish(GhostPath::End::Won, fmt::format("won at {:.2f} s", when));
    if (line->start && line->Over) {
      // The kill floor lies far under the course: a line that dropped to it fell off.
      const bool fell = highest_ - at.y > 5.0f;
      return Finish(GhostPath::End::Lost,
                    fmt::format("{} at {:.2f} s", fell ? "fell off the course" : "hit a wall", when));
    }
    if (!line->start) {
      if (frame + 1 >= kNeverStartedFrames) Finish(GhostPath::End::Stopped, "the run never started");
      return;
    }
    const Vec3& before = path_.positions[frame > 0 ? frame - 1 : 0];
    still_ = at == before ? still_ + 1 : 0;
    if (still_ >= kStillFrames) return Finish(GhostPath::End::Stopped, fmt::format("stopped at {:.2f} s", when));
    songOver_ = when > 0 && !(song && song->IsPlaying()) ? songOver_ + 1 : 0;
    if (songOver_ >= kAfterSongFrames)
      return Finish(GhostPath::End::OutOfTime, fmt::format("the song ended at {:.2f} s before the finish", when));
  }
  void RunEnded(World&, const nlohmann::json&) override {}

 private:
  void Finish(GhostPath::End end, std::string reason) {
    done_ = true;
    path_.end = end;
    path_.endFrame = path_.positions.empty() ? 0 : path_.positions.size() - 1;
    path_.reason = std::move(reason);
  }
  GhostPath& path_;
  bool done_ = false;
  float highest_ = 0;
  size_t still_ = 0, songOver_ = 0;
};

// The scene's text as a file the runner can load, removed when done.
struct SceneCopy {
  explicit SceneCopy(const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornex-ghost-XXXXXX.json").string();
    const int fd = mkstemps(pattern.data(), 5);
    if (fd < 0) throw std::runtime_error("cannot make a file for the autoplay's scene in the temporary folder");
    close(fd);
    file = pattern;
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error(fmt::format("cannot write {}", file.string()));
  }
  ~SceneCopy() {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  SceneCopy(const SceneCopy&) = delete;
  SceneCopy& operator=(const SceneCopy&) = delete;
  std::filesystem::path file;
};

}  // namespace

GhostPath TraceAutoplay(const std::string& sceneText, const std::filesystem::path& content,
                        const std::function<void(WorldSetup&)>& plan) {
  const auto start = std::chrono::steady_clock::now();
  GhostPath path;
  const SceneCopy scene(sceneText);
  RunOptions options;
  options.scene = scene.file.string();
  options.content = content;
  options.fps = kFps;
  options.plan = plan;
  const std::filesystem::path taps = content / VornexTemplate::Basic::kAutoplayScript;
  if (std::filesystem::is_regular_file(taps)) options.inputScript = taps;
  options.overrides = {"GuideTap.AutoPlay=true"};
  options.feed = std::make_shared<PathFeed>(path);
  options.printReport = false;
  try {
    RunHeadless(options);
  } catch (const RunError& e) {
    throw std::runtime_error(e.what());
  }
  path.runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return path;
}

}  // namespace vx::app
