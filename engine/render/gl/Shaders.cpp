/*
 * Holds the shader stages as text for the programs of a frame. The depth pair fills a shadow map
 * from the light's view; the lit pair then samples it, so the depth pass has to run first and with
 * the same uLightViewProj. Sky and background pairs paint what lies behind the scene, and edge
 * smoothing reads a finished image. The two full-screen vertex stages take no attributes: vertex
 * numbers 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), whose triangle covers the
 * target. The sky's sits at depth 1.0, so under a depth test against a cleared buffer equal depths
 * must pass.
 */
#include "engine/render/gl/Shaders.h"

namespace vx::gl {

// Normals go through the model matrix divided by the squared axis scales,
// which equals the inverse transpose for translate-rotate-scale matrices and
// costs far less per vertex.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aFlags;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
out float vReceive;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-12)));
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor;
  vLightSpace = uLightViewProj * world;
  vReceive = aFlags.x;
  gl_Position = uViewProj * world;
}
)";

// Sums ambient and up to eight lights, then applies fog, which unlit surfaces get too. Attenuation
// reaches zero at the range: at half of it (1 - 0.25) squared leaves 0.5625. A spot with cosine
// 0.8 fades in from there and is full at 0.84, a fifth of the way to 1. Area axes are half-extent
// vectors, not unit ones, so dividing by their squared length puts the rectangle's edges at -1 and
// 1. Shadows apply only to a directional light whose index is uShadowLight; points outside the map
// count as lit. Linear fog from 10 to 30 keeps 0.75 of the surface colour at distance 15.
const char* const kLitFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightSpace;
in float vReceive;
out vec4 fragColor;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;

uniform int uLightCount;
uniform int uLightType[MAX_LIGHTS];     // 0 spot, 1 directional, 2 point, 3 area
uniform vec3 uLightColor[MAX_LIGHTS];   // colour times intensity
uniform vec3 uLightPos[MAX_LIGHTS];
uniform vec3 uLightDir[MAX_LIGHTS];     // where the light shines (its +z)
uniform vec3 uLightRight[MAX_LIGHTS];   // area lights: half-width along +x
uniform vec3 uLightUp[MAX_LIGHTS];      // area lights: half-height along +y
uniform float uLightRange[MAX_LIGHTS];
uniform float uLightSpotCos[MAX_LIGHTS];
uniform int uShadowLight;               // index of the shadowing light, -1 none

uniform sampler2D uShadowMap;
uniform int uShadowKind;                // 1 hard, 2 soft
uniform float uShadowStrength;
uniform vec2 uShadowTexel;

uniform int uFogMode;                   // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
// A solid background's gradient (alpha: how far up the view its colour takes
// over), so far pieces fade into the background colour behind them.
uniform vec4 uFogTop;
uniform float uTargetHeight;

float Attenuation(float dist, float range) {
  float r = clamp(1.0 - (dist * dist) / max(range * range, 1e-6), 0.0, 1.0);
  return r * r;
}

float ShadowSample(vec2 uv, float depth) {
  return depth > texture(uShadowMap, uv).r ? 0.0 : 1.0;
}

float Lit(vec3 n) {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  vec3 l = -uLightDir[uShadowLight];
  float bias = max(0.002 * (1.0 - dot(n, l)), 0.0005);
  float d = p.z - bias;
  float visible = 0.0;
  if (uShadowKind == 2) {
    // Soft: percentage-closer filtering over a 5x5 neighbourhood.
    for (int y = -2; y <= 2; ++y)
      for (int x = -2; x <= 2; ++x) visible += ShadowSample(p.xy + vec2(x, y) * uShadowTexel, d);
    visible /= 25.0;
  } else {
    visible = ShadowSample(p.xy, d);
  }
  return mix(1.0, visible, clamp(uShadowStrength, 0.0, 1.0));
}

void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l;
      float a = 1.0;
      if (uLightType[i] == 1) {
        l = -uLightDir[i];
        if (i == uShadowLight && vReceive > 0.5) a = Lit(n);
      } else if (uLightType[i] == 3) {
        // Area: lit from the nearest point of the rectangle, front side only.
        vec3 rel = vWorld - uLightPos[i];
        vec3 rx = uLightRight[i], ry = uLightUp[i];
        float sx = clamp(dot(rel, rx) / max(dot(rx, rx), 1e-6), -1.0, 1.0);
        float sy = clamp(dot(rel, ry) / max(dot(ry, ry), 1e-6), -1.0, 1.0);
        vec3 q = uLightPos[i] + rx * sx + ry * sy;
        vec3 toLight = q - vWorld;
        float dist = length(toLight);
        l = toLight / max(dist, 1e-6);
        a = Attenuation(dist, uLightRange[i]) * step(0.0, dot(rel, uLightDir[i]));
      } else {
        vec3 toLight = uLightPos[i] - vWorld;
        float dist = length(toLight);
        l = toLight / max(dist, 1e-6);
        a = Attenuation(dist, uLightRange[i]);
        if (uLightType[i] == 0) {
          float c = dot(-l, uLightDir[i]);
          a *= smoothstep(uLightSpotCos[i], mix(uLightSpotCos[i], 1.0, 0.2), c);
        }
      }
      light += uLightColor[i] * max(dot(n, l), 0.0) * a;
    }
    rgb *= light;
  }
  if (uFogMode != 0) {
    float dist = length(vWorld - uCameraPos);
    float f = 1.0;
    if (uFogMode == 1) f = uFogEnd > uFogStart ? (uFogEnd - dist) / (uFogEnd - uFogStart) : (dist < uFogEnd ? 1.0 : 0.0);
    else if (uFogMode == 2) f = exp(-uFogDensity * dist);
    else { float e = uFogDensity * dist; f = exp(-e * e); }
    vec3 fogColor = mix(uFogColor, uFogTop.rgb, uFogTop.a * gl_FragCoord.y / uTargetHeight);
    rgb = mix(fogColor, rgb, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(rgb, base.a);
}
)";

// Places each vertex where the light sees it. Locations 0 and 3 are the same as in kLitVertex, the
// matrix taking 3 to 6, so one vertex layout serves both programs; a change of location there has
// to be made here too. The lit stage repeats this projection, rescales the result from -1..1 to
// 0..1 and compares it with the stored depth, less a bias between 0.0005 for surfaces facing the
// light and 0.002 for those edge-on, without which surfaces would speckle themselves with shadow.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// The empty main is enough: the pipeline writes the depth of each fragment by itself, and there is
// no colour output to fill. No texture or alpha is looked at and nothing is discarded, so whatever
// is drawn in this pass casts the shadow of its whole geometry, even where its picture is
// see-through.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; each pixel looks up its view direction.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Picks the colour by the height of the view direction, with +y as up. The direction arrives
// interpolated and of no fixed length, so it is normalised per pixel before y can be read as -1
// straight down to 1 straight up. The square root packs most of the change near the horizon: at y
// = 0.25, about 14 degrees up, the colour is already halfway to uZenith. Both branches give
// uHorizon at y = 0, so no seam shows there, and the test on the sign keeps the root's argument
// from being negative.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
  float y = normalize(vDirection).y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, sqrt(-y));
  fragColor = vec4(c, 1.0);
}
)";

// One triangle over the whole target; vUv runs 0..1 across it.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vUv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A solid background that turns from its colour at the bottom row towards
// uTop at the top row, as far as uTop's alpha says.
const char* const kBackgroundFragment = R"(#version 330 core
out vec4 fragColor;
uniform vec4 uBottom;
uniform vec4 uTop;
uniform float uTargetHeight;
void main() {
  fragColor = vec4(mix(uBottom.rgb, uTop.rgb, uTop.a * gl_FragCoord.y / uTargetHeight), uBottom.a);
}
)";

// Edge smoothing in the manner of FXAA: where the luma of the four diagonal
// neighbours says an edge runs through the pixel, blend along that edge, two
// taps a third of the way out and, where they stay within the neighbourhood's
// range, two more at the ends. Pixels of too little contrast to show a stair
// step (most of a frame) stop after five taps and come out unchanged.
const char* const kEdgeSmoothingFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uImage;  // linearly filtered
uniform vec2 uTexel;       // one pixel of uImage, in uv
const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;  // pixels
const float kContrastMin = 1.0 / 16.0;   // luma
const float kContrastRelative = 1.0 / 8.0;  // of the brightest neighbour
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return texture(uImage, vUv + offset).rgb; }
void main() {
  vec4 centre = texture(uImage, vUv);
  float nw = Luma(At(vec2(-1.0, 1.0) * uTexel));
  float ne = Luma(At(vec2(1.0, 1.0) * uTexel));
  float sw = Luma(At(vec2(-1.0, -1.0) * uTexel));
  float se = Luma(At(vec2(1.0, -1.0) * uTexel));
  float m = Luma(centre.rgb);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(kContrastMin, hi * kContrastRelative)) {
    fragColor = centre;
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
  vec3 inner = 0.5 * (At(dir * (1.0 / 3.0 - 0.5)) + At(dir * (2.0 / 3.0 - 0.5)));
  vec3 outer = inner * 0.5 + 0.25 * (At(dir * -0.5) + At(dir * 0.5));
  float l = Luma(outer);
  fragColor = vec4(l < lo || l > hi ? inner : outer, centre.a);
}
)";

}  // namespace vx::gl
