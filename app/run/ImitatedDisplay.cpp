/*
 * Makes up displayed frames of uneven length and replays the scripted input as queued events.
 * Attach has to come first, since it takes the script's source out of the world's input and puts a
 * queue there instead. Each NextFrame then picks a length, moves the display time on, queues the
 * input due by then and asks the step clock how many steps to run.
 */
#include "app/run/ImitatedDisplay.h"

#include "engine/core/World.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx::app {

namespace {

double ParseSeconds(std::string_view text, std::string_view whole) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", and it stops at the first character it cannot use, so
  // the end check is what refuses "0.2s".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0)
    throw RunError(2, fmt::format("--display-stall \"{}\" needs LENGTH/EVERY in seconds (0.2/10)", whole));
  return value;
}

}  // namespace

void DisplayPattern::ParseStall(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos)
    throw RunError(2, fmt::format("--display-stall \"{}\" needs LENGTH/EVERY in seconds (0.2/10)", text));
  stall = ParseSeconds(text.substr(0, slash), text);
  stallEvery = ParseSeconds(text.substr(slash + 1), text);
  // An interval of 0 stands for no stalls in the pattern, so it is refused here.
  if (stallEvery <= 0.0 || stall > 60.0)
    throw RunError(2, fmt::format("--display-stall \"{}\": a stall of at most 60 s, every more than 0 s", text));
}

ImitatedDisplay::ImitatedDisplay(DisplayPattern pattern, int stepsPerSecond)
    : pattern_(pattern), clock_(stepsPerSecond), random_(pattern.seed), nextStall_(pattern.stallEvery) {}

void ImitatedDisplay::Attach(World& world, const RunOptions&) {
  Input& input = world.Require<Input>();
  script_ = input.TakeSource();
  auto queued = std::make_unique<QueuedInput>();
  queued_ = queued.get();
  input.SetSource(std::move(queued));
}

double ImitatedDisplay::NextFrameLength() {
  double length = 1.0 / pattern_.fps;
  if (pattern_.jitter > 0.0) {
    std::uniform_real_distribution<double> share(-pattern_.jitter / 100.0, pattern_.jitter / 100.0);
    length *= 1.0 + share(random_);
  }
  // With 0.2/10, the frame that would reach 10 s lasts 0.2 s, and the next stall is due at 20 s:
  // the schedule counts from the planned moment, not from the stall's end.
  if (pattern_.stallEvery > 0.0 && shown_ + length >= nextStall_) {
    length = std::max(length, pattern_.stall);
    nextStall_ += pattern_.stallEvery;
  }
  return length;
}

std::optional<FrameSteps> ImitatedDisplay::NextFrame(World&) {
  const double length = NextFrameLength();
  shown_ += length;
  // The platform hands over, at the start of this frame, what happened until now.
  Deliver(shown_);
  FrameSteps frame;
  frame.steps = clock_.Advance(length);
  frame.delta = clock_.StepSeconds();
  for (uint64_t i = 0; i < frame.steps; ++i) clock_.Stepped();
  return frame;
}

void ImitatedDisplay::Deliver(double until) {
  const double step = clock_.StepSeconds();
  // A step is read once its middle has been displayed. At 50 steps and 60 even frames a second,
  // the first frame ends at 0.0167 s, past the middle at 0.01 s, so it delivers step one.
  while (script_ && scriptTime_.time + step - step / 2.0 <= until) {
    // The world's game time is a sum of float step deltas; the script is read
    // on the same sums, of the display's time: a pause does not stop a platform's clock.
    scriptTime_.deltaTime = scriptTime_.unscaledDeltaTime = clock_.StepSeconds();
    scriptTime_.time += scriptTime_.deltaTime;
    scriptTime_.unscaledTime = scriptTime_.time;
    InputFrame now;
    script_->Poll(scriptTime_, now);
    const double at = scriptTime_.time - step / 2.0;
    if (now.pointerPosition != last_.pointerPosition) queued_->PointerMove(now.pointerPosition, at);
    if (now.pointerPressed) queued_->PointerDown(now.pointerPosition, at);
    if (now.pointerReleased) queued_->PointerUp(now.pointerPosition, at);
    for (const int32_t key : now.keysPressed) {
      queued_->KeyDown(key, at);
      queued_->KeyUp(key, at);
    }
    last_ = std::move(now);
    ++scriptTime_.frameCount;
  }
}

nlohmann::json ImitatedDisplay::Describe() const {
  nlohmann::json d = {{"fps", pattern_.fps}, {"jitter", pattern_.jitter}};
  d["stall"] = pattern_.stallEvery > 0.0 ? nlohmann::json{{"seconds", pattern_.stall}, {"every", pattern_.stallEvery}}
                                         : nlohmann::json(nullptr);
  return d;
}

}  // namespace vx::app
