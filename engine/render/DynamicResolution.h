#pragma once

#include <array>
#include <cstddef>

namespace vx {

// Picks the share of the screen's resolution the 3D pass draws at, to hold
// the display's frame rate on a screen too big to fill every frame (a phone
// at a pixel ratio of 3): down a step when frames run long, up a step after
// a while of frames on time. The interface is drawn at the screen's own
// resolution whatever this says (Renderer). A ceiling caps the scale: the
// pixel-ratio cap (no more 3D pixels than a ratio of kMaxPixelRatio needs).
class DynamicResolution {
 public:
  static constexpr float kMinScale = 0.4f;
  static constexpr float kStepDown = 0.85f;
  static constexpr float kStepUp = 1.08f;
  static constexpr size_t kWindow = 30;          // frames judged together, or as many as this many seconds hold:
  static constexpr double kWindowSeconds = 1.0;  // a slow device is judged as often as a fast one
  // Up a step when at most one frame in this many was late (a hitch or two
  // a window, a busy phone's, must not hold the scale down for good).
  static constexpr size_t kUpWhenOneIn = 15;
  // A frame longer than this many target frames missed the display's refresh.
  static constexpr double kLateFactor = 1.4;
  // Going up waits this long after a step down, so the scale does not swing.
  static constexpr double kHoldAfterDown = 3.0;
  // Frames longer than this are a stall (a load, the page coming back), not drawing.
  static constexpr double kStall = 0.25;
  static constexpr float kMaxPixelRatio = 2.0f;

  explicit DynamicResolution(double targetFrameSeconds = 1.0 / 60.0) : target_(targetFrameSeconds) {}

  // The pixel-ratio cap for a screen of `pixelRatio` device pixels per CSS pixel.
  static float CeilingFor(float pixelRatio);
  void SetCeiling(float ceiling);
  // One frame's wall time; returns the scale the next frame draws at.
  float Frame(double seconds);
  float Scale() const { return scale_; }

 private:
  double target_;
  float ceiling_ = 1.0f;
  float scale_ = 1.0f;
  std::array<double, kWindow> frames_{};
  size_t count_ = 0;
  double windowSeconds_ = 0.0;
  double sinceDown_ = kHoldAfterDown;
};

}  // namespace vx
