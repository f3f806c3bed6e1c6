// Internal to the renderer: how a frame smooths its edges, from the quality
// level and what the GL context offers.
#pragma once

namespace vx {

struct QualityLevel;

struct AntiAliasing {
  int samples = 0;           // multisampled scene framebuffer; 0 single-sampled
  bool smoothEdges = false;  // the post-process edge pass over the finished scene

  // The level's multisampling where the context can multisample (with at most
  // `maxSamples`); otherwise, and where the level asks for it, the edge pass.
  // One or the other, never both: the pass reads a single-sampled picture.
  // `web`: WebGL takes the edge pass in place of multisampling, since a phone's
  // GPU pays for a multisampled framebuffer with a full-size resolve through memory.
  static AntiAliasing For(const QualityLevel& level, int maxSamples, bool web);
  // For this build's platform.
  static AntiAliasing For(const QualityLevel& level, int maxSamples);

  bool operator==(const AntiAliasing&) const = default;
};

}  // namespace vx
