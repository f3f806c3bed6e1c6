// Internal: GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace vx::gl {

// Must equal MAX_LIGHTS in kLitFragment, which spells the number out in its text: change both
// together, or uploads and the shader's arrays disagree.
inline constexpr int kMaxLights = 8;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFullScreenVertex;
extern const char* const kBackgroundFragment;
extern const char* const kEdgeSmoothingFragment;

}  // namespace vx::gl
