#include "engine/render/AntiAliasing.h"

#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace vx {

AntiAliasing AntiAliasing::For(const QualityLevel& level, int maxSamples, bool web) {
  const bool wantsSamples = level.antiAliasing > 1;
  // A context with fewer samples than asked still multisamples with what it has,
  // as long as that is more than one.
  if (wantsSamples && !web && maxSamples > 1) return {.samples = std::min(level.antiAliasing, maxSamples)};
  return {.samples = 0, .smoothEdges = level.smoothEdges || wantsSamples};
}

AntiAliasing AntiAliasing::For(const QualityLevel& level, int maxSamples) {
#if defined(__EMSCRIPTEN__)
  return For(level, maxSamples, true);
#else
  return For(level, maxSamples, false);
#endif
}

}  // namespace vx
