/*
 * Plays a document's scene in a world of its own, fed by queued input. BeginFrame works out from
 * the time and the level song how many steps are due, then Advance runs them and collects their
 * error lines. Pausing works by withholding time from the clock through held_. StartFrom bypasses
 * that clock and runs fixed frames under autoplay until the song reaches a given moment.
 */
#include "editor/PlaySession.h"

#include "editor/SceneDocument.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/world/WorldBuilder.h"
#include "game/Basic/Autoplay.h"
#include "game/GameWorld.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vx::editor {

PlaySession::PlaySession(const SceneDocument& document, const std::filesystem::path& content,
                         const std::function<void(WorldSetup&)>& plan)
    : world_(MakeEditorWorld(content, [&](WorldSetup& setup) {
        // Set before `plan` runs; the unchecked cast below needs the world's input source still to
        // be of this type.
        setup.input = std::make_unique<QueuedInput>();
        if (plan) plan(setup);
      })) {
  input_ = static_cast<QueuedInput*>(world_->world->Require<vx::Input>().Source());
  scene_ = std::make_unique<LiveScene>(*world_->world, world_->assets);
  scene_->Rebuild(document);
}

std::vector<std::string> PlaySession::Step(float seconds) {
  ErrorCapture errors;
  world_->world->Frame(seconds);
  return errors.Lines();
}

void PlaySession::StepOnce() {
  paused_ = true;
  stepAsked_ = true;
}

void PlaySession::BeginFrame(double now) {
  const double since = lastNow_ ? now - *lastNow_ : 0.0;
  lastNow_ = now;
  due_.steps = 0;
  if (paused_) {
    if (!stepAsked_) {
      // Paused time goes into held_, so now - held_ stands still: with calls at 10.0 and 10.5,
      // held_ grows by 0.5.
      held_ += since;
      return;
    }
    // The clock sees one step's time pass, and so runs exactly that step.
    stepAsked_ = false;
    held_ += since - kStepSeconds;
  }
  AudioSource* song = VornexTemplate::LevelSong(GetWorld());
  const bool playing = song && song->IsPlaying();
  due_ = clock_.BeginFrame(now - held_, playing, playing ? song->Time() : 0.0);
}

std::optional<std::vector<std::string>> PlaySession::Advance() {
  // No value means no step was due; an empty list means steps ran and gave no error lines.
  if (due_.steps == 0) return std::nullopt;
  std::vector<std::string> lines;
  for (; due_.steps != 0; --due_.steps) {
    std::vector<std::string> more = Step(due_.delta);
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return lines;
}

std::vector<double> AutoplayTaps(const std::filesystem::path& content) {
  const std::filesystem::path file = content / VornexTemplate::Basic::kAutoplayScript;
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value and so meets the same
  // error below as a script without events.
  const nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
  if (!in || script.is_discarded() || !script.contains("events") || !script["events"].is_array())
    throw std::runtime_error(fmt::format("{}: not an input script with events", file.string()));
  std::vector<double> taps;
  for (const nlohmann::json& e : script["events"])
    if (e.is_object() && e.value("tap", false) && e.contains("seconds") && e["seconds"].is_number())
      taps.push_back(e["seconds"].get<double>());
  return taps;
}

// `taps` should be in ascending order, as only the next one is looked at. A release takes up its
// frame's turn, so a tap due in that frame is pressed one frame later.
void PlaySession::StartFrom(double seconds, const std::vector<double>& taps) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr double kGraceSeconds = 30.0;  // past the moment by this much, the run never reaches it
  World& world = *world_->world;
  VornexTemplate::Basic::SetAutoplay(world, true);
  // Bounds the loop: for second 10 it comes to (10 + 30) * 60, or 2400 frames.
  const auto most = static_cast<uint64_t>(std::ceil((seconds + kGraceSeconds) / kFrame));
  size_t next = 0;
  bool down = false;
  for (uint64_t frame = 0; !VornexTemplate::Basic::ReachedSongMoment(world, seconds); ++frame) {
    if (frame >= most) throw std::runtime_error("the run never reached that moment of its song");
    // A tap is the pointer down for one frame, in the first frame whose game time reaches it.
    if (down) {
      input_->PointerUp({0, 0});
      down = false;
    } else if (next < taps.size() && world.Time().time + kFrame + 1e-9 >= taps[next]) {
      input_->PointerDown({0, 0});
      down = true;
      ++next;
    }
    world.Frame(kFrame);
  }
  // The loop can stop right after a press, before the turn that would release it.
  if (down) input_->PointerUp({0, 0});
  VornexTemplate::Basic::SetAutoplay(world, false);
}

}  // namespace vx::editor
