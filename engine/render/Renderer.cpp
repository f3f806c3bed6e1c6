/*
 * Draws a world through its cameras into an offscreen output picture, which Draw then copies to
 * the window. Render takes sizes and anti-aliasing from the quality level, gathers lights and then
 * items, runs DrawCamera for each camera, brings the scene picture to output size with FinishScene
 * and lets overlays draw last. The passes share `items`, filled once a frame: each pass culls it,
 * puts indices in `order` and calls DrawRuns, which turns neighbours with equal state into one
 * instanced draw. They also share OpenGL state, so depth writes and culling are put back after a
 * pass changes them.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/AntiAliasing.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/BackgroundGradient.h"
#include "engine/render/gl/EdgeSmoothing.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace vx {

namespace {

// Something to draw this frame.
struct DrawItem {
  // Both pointers are borrowed for the frame. They also serve as grouping keys, so two items batch
  // together when they point at the same object, not when their contents are equal.
  const Mesh* mesh;
  const Material* material;
  gl::InstanceData instance;
  Vec3 center;  // world bounds
  Vec3 extents;
  bool castShadows;
};

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Has no destructor, so the owner must call Destroy while the context is current, and a copy would
// share the same OpenGL names.
struct Framebuffer {
  GLuint fbo = 0;
  GLuint color = 0;  // texture, or renderbuffer when multisampled
  GLuint depth = 0;  // renderbuffer
  int width = 0, height = 0, samples = 0;

  void Destroy() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    // `samples` still describes the old attachment here, because Ensure stores the new values
    // after calling Destroy; it decides which kind of object `color` names.
    if (samples > 0)
      glDeleteRenderbuffers(1, &color);
    else
      glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
  // Rebuilds when size or sample count differs and otherwise keeps the contents. The framebuffer
  // is left bound after a rebuild but not after the early return, so callers bind what they need
  // themselves.
  void Ensure(int w, int h, int s) {
    if (fbo && w == width && h == height && s == samples) return;
    Destroy();
    width = w;
    height = h;
    samples = s;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (s > 0) {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
      glGenTextures(1, &color);
      glBindTexture(GL_TEXTURE_2D, color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // The default minifying filter expects mipmaps; with one level the texture would be
      // incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The depth attachment needs the same sample count as the colour one, or the framebuffer is
    // incomplete.
    if (s > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // A new target starts black, so "clear nothing" cameras never show garbage.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

struct ShadowMap {
  GLuint fbo = 0;
  GLuint depth = 0;
  int size = 0;
  void Destroy() {
    if (!fbo) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &depth);
    *this = {};
  }
  void Ensure(int s) {
    if (fbo && s == size) return;
    Destroy();
    size = s;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // 24-bit depth is uploaded as unsigned ints: the one type OpenGL ES 3.0 (WebGL 2) accepts for it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Depths are fetched unfiltered: OpenGL ES 3.0 does not filter 24-bit depth textures that have
    // no compare mode, and the default filter would want mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // There is no colour attachment, so colour drawing and reading are switched off; desktop
    // OpenGL 3.3 may otherwise treat the framebuffer as incomplete.
    const GLenum none = GL_NONE;  // glDrawBuffers: glDrawBuffer is not in OpenGL ES
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
};

// Drawn where a renderer has a mesh but no material: loud on purpose.
const Material& MissingMaterial() {
  static const Material m = [] {
    Material x("missing material");
    x.color = {1.0f, 0.0f, 1.0f, 1.0f};
    x.unlit = true;
    return x;
  }();
  // One static object gives a lasting address, so a DrawItem can point to it and items without a
  // material still group into runs.
  return m;
}

// Marked transparent so that particles without a material go through the sorted, blended pass and
// fade with their own alpha.
const Material& DefaultParticleMaterial() {
  static const Material m = [] {
    Material x("default particle");
    x.transparent = true;
    x.unlit = true;
    return x;
  }();
  return m;
}

// Uniform locations of the lit shader, looked up once: a frame sets them by location.
struct LitUniforms {
  GLint viewProj, lightViewProj, cameraPos, ambient, texture, shadowMap, lightCount, shadowLight, shadowKind,
      shadowStrength, shadowTexel, fogMode, fogColor, fogStart, fogEnd, fogDensity, fogTop, targetHeight, color, unlit;
  struct PerLight {
    GLint type, color, position, direction, right, up, range, spotCos;
  };
  std::array<PerLight, gl::kMaxLights> lights;

  explicit LitUniforms(gl::Shader& s)
      : viewProj(s.Uniform("uViewProj")),
        lightViewProj(s.Uniform("uLightViewProj")),
        cameraPos(s.Uniform("uCameraPos")),
        ambient(s.Uniform("uAmbient")),
        texture(s.Uniform("uTexture")),
        shadowMap(s.Uniform("uShadowMap")),
        lightCount(s.Uniform("uLightCount")),
        shadowLight(s.Uniform("uShadowLight")),
        shadowKind(s.Uniform("uShadowKind")),
        shadowStrength(s.Uniform("uShadowStrength")),
        shadowTexel(s.Uniform("uShadowTexel")),
        fogMode(s.Uniform("uFogMode")),
        fogColor(s.Uniform("uFogColor")),
        fogStart(s.Uniform("uFogStart")),
        fogEnd(s.Uniform("uFogEnd")),
        fogDensity(s.Uniform("uFogDensity")),
        fogTop(s.Uniform("uFogTop")),
        targetHeight(s.Uniform("uTargetHeight")),
        color(s.Uniform("uColor")),
        unlit(s.Uniform("uUnlit")) {
    // Array elements are looked up one by one under their full names: for i = 2 the first is
    // "uLightType[2]".
    for (int i = 0; i < gl::kMaxLights; ++i) {
      const std::string n = "[" + std::to_string(i) + "]";
      const auto at = [&](const char* name) { return s.Uniform((name + n).c_str()); };
      lights[static_cast<size_t>(i)] = {at("uLightType"),  at("uLightColor"), at("uLightPos"),   at("uLightDir"),
                                        at("uLightRight"), at("uLightUp"),    at("uLightRange"), at("uLightSpotCos")};
    }
  }
};

// The orthographic box a directional light's shadow map covers for `camera`:
// the part of the view nearest the camera.
Mat4 ShadowViewProj(const Camera& camera, const Vec3& lightDirection, float shadowDistance) {
  // With a shadowDistance of 40 the box is 40 wide and centred 20 ahead of the camera. The light's
  // eye sits 40 behind that centre and the depth range runs to 80, so casters up to 40 units
  // towards the light still land in the map.
  const float radius = shadowDistance * 0.5f;
  const Vec3 centre = camera.GetTransform().Position() + camera.GetTransform().Forward() * radius;
  const Vec3 dir = glm::normalize(lightDirection);
  // lookAt breaks down when its up vector is parallel to the view direction, so a light within
  // about 8 degrees of vertical uses the z axis instead.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : kUp;
  const Mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
  const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  return proj * view;
}

}  // namespace

// Owns the OpenGL objects and per-frame lists. Members are initialised in declaration order, so
// the shaders must stay above the uniform locations that are queried from them, and construction
// already needs a current context.
struct Renderer::Impl {
  GlContext* window = nullptr;
  std::optional<DynamicResolution> dynamicResolution;
  gl::GpuResources resources;
  gl::Shader lit{"lit", gl::kLitVertex, gl::kLitFragment};
  gl::Shader depth{"depth", gl::kDepthVertex, gl::kDepthFragment};
  gl::Shader sky{"sky", gl::kSkyVertex, gl::kSkyFragment};
  LitUniforms litUniforms{lit};
  GLint depthLightViewProj = depth.Uniform("uLightViewProj");
  GLint skyInverseViewProj = sky.Uniform("uInverseViewProj");
  GLint skyZenith = sky.Uniform("uZenith");
  GLint skyHorizon = sky.Uniform("uHorizon");
  GLint skyGround = sky.Uniform("uGround");
  gl::BackgroundGradient background;
  gl::EdgeSmoothing edgeSmoothing;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  Framebuffer output;   // full size, what overlays draw on and pixels are read from
  Framebuffer scene;    // render scale, maybe multisampled; unused when it would equal output
  Framebuffer resolve;  // render scale, single sample, when scene is resolved or smoothed before scaling
  ShadowMap shadow;
  std::vector<RenderOverlay*> overlays;
  RenderStats stats;
  int maxSamples = 0;
  int targetHeight = 0;  // of the framebuffer the current camera draws into; gradients run over it

  std::vector<DrawItem> items;
  std::vector<Frustum> regions;           // what this frame's cameras and shadow maps may see
  std::vector<MeshRenderer*> candidates;  // renderers in or near those regions
  size_t outsideRegions = 0;              // still renderers the index left out: culled in every pass
  std::vector<uint32_t> order;
  std::vector<gl::InstanceData> upload;

  // Per-frame light set.
  struct LightSet {
    int count = 0;
    // Index into `lights` of the one light that has the shadow map, or -1 when no shadows are
    // drawn; the other shadow fields count for nothing then.
    int shadowIndex = -1;
    ShadowKind shadowKind = ShadowKind::None;
    float shadowStrength = 0.0f;
    Vec3 shadowDirection{0.0f};
    std::array<const Light*, gl::kMaxLights> lights{};
  } lights;

  Impl() {
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  }
  // The framebuffers and the shadow map do not free themselves, so a new one added to Impl needs
  // its own Destroy here.
  ~Impl() {
    output.Destroy();
    scene.Destroy();
    resolve.Destroy();
    shadow.Destroy();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
  }

  void Gather(World& world, const std::vector<Camera*>& cameras, float shadowDistance);
  void GatherLights(World& world, const QualityLevel& quality);
  // One camera's picture: its shadow map, then the steps below, in order.
  void DrawCamera(World& world, Camera& camera, const Framebuffer& target, const QualityLevel& quality,
                  float shadowDistance);
  // The camera's clear: sky, solid colour, depth only or nothing.
  void Clear(const Camera& camera, const RenderSettings& rs, const Mat4& viewProj);
  // The lit shader's view, lights, shadow map and fog.
  void SetLitUniforms(const Camera& camera, const RenderSettings& rs, const Mat4& viewProj, const Mat4& lightViewProj,
                      const QualityLevel& quality);
  // Culls every item; draws the opaque ones grouped by material then mesh and
  // returns the transparent ones that are in view.
  std::vector<uint32_t> DrawOpaque(const Mat4& viewProj);
  // Far to near, so blending composes; neighbours that share a mesh and
  // material still draw as one run.
  void DrawTransparent(const Camera& camera, std::vector<uint32_t>& transparent);
  // Leaves the shadow framebuffer and its viewport bound, so the caller must bind its target
  // afterwards. The returned matrix is the one the lit shader must use to look up the map.
  Mat4 DrawShadowMap(const Camera& camera, int size, float shadowDistance);
  // Resolves, smooths and scales the scene framebuffer into the output one.
  void FinishScene(const AntiAliasing& aa);
  // Draws items[order[...]] in runs of equal mesh (and material, when binding materials).
  void DrawRuns(bool bindMaterials);
};

// Still renderers come from the world's index, only those filed near what a
// camera or its shadow map may see; renderers that move are all looked at. In
// creation order, as the renderers' registry lists them, so that what is drawn
// and in what order never depends on where the index filed things.
void Renderer::Impl::Gather(World& world, const std::vector<Camera*>& cameras, float shadowDistance) {
  items.clear();
  regions.clear();
  for (const Camera* c : cameras) {
    regions.emplace_back(c->ViewProjectionMatrix());
    // An object out of view can still throw a shadow into it, so the shadow box is a region of its
    // own. Its light comes from `lights`, which is why GatherLights has to run first;
    // DrawShadowMap later builds the same box.
    if (lights.shadowIndex >= 0) regions.emplace_back(ShadowViewProj(*c, lights.shadowDirection, shadowDistance));
  }
  RenderIndex& index = RenderIndex::Of(world);
  candidates.clear();
  outsideRegions = index.Collect(regions, candidates);
  std::sort(candidates.begin(), candidates.end(),
            [](const MeshRenderer* a, const MeshRenderer* b) { return a->Serial() < b->Serial(); });
  for (MeshRenderer* r : candidates) {
    if (!r->IsActiveAndEnabled()) continue;
    // This may move the renderer back to the index's walked list. `candidates` is a separate copy,
    // so the loop is undisturbed, and the bounds below come from the current mesh either way.
    index.CheckMesh(*r);
    const Mesh* mesh = r->mesh.Get();
    if (!mesh || mesh->Indices().empty()) continue;
    const Material* material = r->DrawnMaterial();
    if (!material) material = &MissingMaterial();
    // Centre and extents stay zero here and are filled in below, once the world matrix is known.
    DrawItem item{mesh, material, {}, {}, {}, r->castShadows};
    const Mat4 m = r->GetTransform().LocalToWorld();
    std::memcpy(item.instance.model, &m[0][0], sizeof item.instance.model);
    const float color[4] = {1, 1, 1, 1};
    std::memcpy(item.instance.color, color, sizeof color);
    item.instance.flags[0] = r->receiveShadows ? 1.0f : 0.0f;
    const Bounds& b = mesh->LocalBounds();
    item.center = Vec3(m * Vec4(b.Center(), 1.0f));
    // The same box calculation as RenderIndex::File. The two must agree, or the index could leave
    // out a renderer that this pass would have found in view.
    const glm::mat3 abs3(glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2])));
    item.extents = abs3 * b.Extents();
    items.push_back(item);
  }
  for (ParticleSystem* ps : world.FindAll<ParticleSystem>()) {
    if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
    const Mesh* mesh = ps->mesh.Get();
    if (!mesh) mesh = BuiltinMesh("Cube");
    const Material* material = ps->material.Get();
    if (!material) material = &DefaultParticleMaterial();
    for (const auto& p : ps->Particles()) {
      const float s = ps->SizeAt(p.age);
      const Color c = ps->ColorAt(p.age);
      // The instance flags stay zero, so particles are not marked as receiving shadows, and the
      // final false keeps them out of the shadow map.
      DrawItem item{mesh, material, {}, p.position, mesh->LocalBounds().Extents() * s, false};
      // Scaling applies first, about the mesh's own origin, then the move to the particle's
      // position; particles get no rotation.
      const Mat4 m = glm::scale(glm::translate(Mat4(1.0f), p.position), Vec3(s));
      std::memcpy(item.instance.model, &m[0][0], sizeof item.instance.model);
      const float color[4] = {c.r, c.g, c.b, c.a};
      std::memcpy(item.instance.color, color, sizeof color);
      items.push_back(item);
    }
  }
}

void Renderer::Impl::GatherLights(World& world, const QualityLevel& quality) {
  lights = {};
  std::vector<const Light*> all;
  for (Light* l : world.FindAll<Light>())
    if (l->IsActiveAndEnabled() && l->intensity > 0.0f) all.push_back(l);
  // Directional lights first, brightest first: they light everything.
  std::stable_sort(all.begin(), all.end(), [](const Light* a, const Light* b) {
    // The stable sort keeps lights of equal rank in the order FindAll gave them, so the choice
    // below does not flicker between frames while that order holds.
    const bool da = a->type == LightType::Directional, db = b->type == LightType::Directional;
    if (da != db) return da;
    return a->intensity > b->intensity;
  });
  for (const Light* l : all) {
    // Lights past the limit are dropped; after the sort these are the weakest of the
    // non-directional ones, unless directional lights alone fill the set.
    if (lights.count == gl::kMaxLights) break;
    const int i = lights.count++;
    lights.lights[static_cast<size_t>(i)] = l;
    // There is a single shadow map, and the first directional light that asks for shadows gets it.
    // If the brightest has shadows off and the second has them on, shadowIndex is 1.
    if (lights.shadowIndex < 0 && l->type == LightType::Directional && l->shadows != ShadowKind::None &&
        quality.maxShadows != ShadowKind::None && quality.shadowMapSize > 0) {
      lights.shadowIndex = i;
      // Taking the smaller value needs ShadowKind to be numbered from None through Hard to Soft: a
      // Soft light at a level that allows Hard gets Hard.
      lights.shadowKind =
          static_cast<ShadowKind>(std::min(static_cast<int>(l->shadows), static_cast<int>(quality.maxShadows)));
      lights.shadowStrength = l->shadowStrength;
      lights.shadowDirection = l->GetTransform().Forward();
    }
  }
}

// Expects the caller to have set the shader, target and blend state and to have sorted `order` so
// that equal items are neighbours; it merges neighbours but never reorders.
void Renderer::Impl::DrawRuns(bool bindMaterials) {
  if (order.empty()) return;
  upload.clear();
  upload.reserve(order.size());
  // Copied in draw order, so each run is one contiguous stretch of the buffer. Meshes A, A, B give
  // two draws: two instances from 0, then one from 2.
  for (uint32_t i : order) upload.push_back(items[i].instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // New storage for each call lets the driver keep the previous data alive for draws still waiting
  // on it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(gl::InstanceData)), upload.data(),
               GL_STREAM_DRAW);
  size_t first = 0;
  while (first < order.size()) {
    const DrawItem& head = items[order[first]];
    size_t last = first + 1;
    // Depth-only passes ignore materials, so runs there are by mesh alone.
    while (last < order.size() && items[order[last]].mesh == head.mesh &&
           (!bindMaterials || items[order[last]].material == head.material))
      ++last;
    const gl::GpuMesh& gpu = resources.MeshFor(*head.mesh);
    glBindVertexArray(gpu.vao);
    // Instance attributes have no base offset in the draw call, so BindInstances points them at
    // the run's first instance. Attribute pointers take the buffer bound at that moment, hence the
    // bind after MeshFor.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    gl::GpuResources::BindInstances(first);
    if (bindMaterials) {
      const Material& m = *head.material;
      glUniform4f(litUniforms.color, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform1i(litUniforms.unlit, m.unlit ? 1 : 0);
      glActiveTexture(GL_TEXTURE0);
      const Texture* t = m.texture.Get();
      // Untextured materials sample the white texture, so one shader serves both cases.
      glBindTexture(GL_TEXTURE_2D, t ? resources.TextureFor(*t) : resources.White());
    }
    // The null pointer is a byte offset of zero into the index buffer that the vertex array
    // remembers.
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(last - first));
    ++stats.drawCalls;
    stats.instancesDrawn += last - first;
    first = last;
  }
}

Mat4 Renderer::Impl::DrawShadowMap(const Camera& camera, int size, float shadowDistance) {
  const Mat4 lightViewProj = ShadowViewProj(camera, lights.shadowDirection, shadowDistance);

  shadow.Ensure(size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  glViewport(0, 0, size, size);
  // Depth is only written with the depth test on.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear obeys the depth mask, so writing must be on before the clear or old depths would
  // remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // With culling off, faces turned away from the light also cast, which open, single-sided meshes
  // need.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more so on steep slopes, so that lit surfaces do not
  // shadow themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  const Frustum frustum(lightViewProj);
  order.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.castShadows && !it.material->transparent && frustum.Overlaps(it.center, it.extents)) order.push_back(i);
  }
  // Sorting by address has no meaning beyond bringing equal meshes together for DrawRuns.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return items[a].mesh < items[b].mesh; });
  depth.Use();
  glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
  DrawRuns(false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  return lightViewProj;
}

void Renderer::Impl::DrawCamera(World& world, Camera& camera, const Framebuffer& target, const QualityLevel& quality,
                                float shadowDistance) {
  // Get rather than Require: a world without settings is drawn with the defaults and does not gain
  // a subsystem by being drawn.
  const RenderSettings* settings = world.Get<RenderSettings>();
  const RenderSettings defaults;
  const RenderSettings& rs = settings ? *settings : defaults;

  Mat4 lightViewProj(1.0f);
  const bool shadows = lights.shadowIndex >= 0;
  // Comes before the target is bound because it binds a framebuffer and viewport of its own. The
  // map is redrawn for each camera, since its box follows the camera.
  if (shadows) lightViewProj = DrawShadowMap(camera, quality.shadowMapSize, shadowDistance);

  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  // Set before Clear and SetLitUniforms, which both read it for gradients.
  targetHeight = target.height;
  const Mat4 viewProj = camera.ViewProjectionMatrix();
  Clear(camera, rs, viewProj);
  // The sky path in Clear switches the depth test off, so it is switched on again here.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  SetLitUniforms(camera, rs, viewProj, lightViewProj, quality);
  std::vector<uint32_t> transparent = DrawOpaque(viewProj);
  // Runs after the opaque items so that their depths already hide transparent surfaces behind
  // them.
  DrawTransparent(camera, transparent);
}

void Renderer::Impl::Clear(const Camera& camera, const RenderSettings& rs, const Mat4& viewProj) {
  switch (camera.clearFlags) {
    case ClearMode::Skybox:
      // Colour is not cleared because the sky covers the whole target. It leaves depth untouched,
      // so anything drawn later passes in front of it.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      sky.Use();
      sky.Set(skyInverseViewProj, glm::inverse(viewProj));
      sky.Set(skyZenith, Rgb(rs.skyZenith));
      sky.Set(skyHorizon, Rgb(rs.skyHorizon));
      sky.Set(skyGround, Rgb(rs.skyGround));
      // The three vertices come from the shader alone, but a core profile still refuses to draw
      // without a vertex array bound.
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      break;
    case ClearMode::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // The flat clear has already filled the target, so an alpha of zero or less in backgroundTop
      // simply leaves the plain colour.
      if (camera.backgroundTop.a > 0.0f) {
        background.Draw(c, camera.backgroundTop, targetHeight);
        ++stats.drawCalls;
      }
      break;
    }
    // Keeps the colours of cameras drawn earlier while letting this one draw in front of them
    // regardless of depth.
    case ClearMode::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::Nothing:
      break;
  }
}

void Renderer::Impl::SetLitUniforms(const Camera& camera, const RenderSettings& rs, const Mat4& viewProj,
                                    const Mat4& lightViewProj, const QualityLevel& quality) {
  const bool shadows = lights.shadowIndex >= 0;
  const LitUniforms& u = litUniforms;
  lit.Use();
  lit.Set(u.viewProj, viewProj);
  lit.Set(u.lightViewProj, lightViewProj);
  lit.Set(u.cameraPos, camera.GetTransform().Position());
  lit.Set(u.ambient, Rgb(rs.ambientLight));
  lit.Set(u.texture, 0);
  lit.Set(u.shadowMap, 1);
  lit.Set(u.lightCount, lights.count);
  lit.Set(u.shadowLight, shadows ? lights.shadowIndex : -1);
  lit.Set(u.shadowKind, static_cast<int>(lights.shadowKind));
  lit.Set(u.shadowStrength, lights.shadowStrength);
  // The size of one shadow map texel in texture coordinates, for example 1/2048 at a map size of
  // 2048; zero without shadows avoids dividing by a size of 0.
  lit.Set(u.shadowTexel, Vec2(shadows ? 1.0f / static_cast<float>(quality.shadowMapSize) : 0.0f));
  glActiveTexture(GL_TEXTURE1);
  // Some valid texture has to sit on unit 1 even when no shadow map was drawn. Unit 1 stays active
  // afterwards; DrawRuns selects unit 0 itself.
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow.depth : resources.White());
  for (int i = 0; i < lights.count; ++i) {
    const Light& l = *lights.lights[static_cast<size_t>(i)];
    const Transform& t = l.GetTransform();
    const LitUniforms::PerLight& at = u.lights[static_cast<size_t>(i)];
    lit.Set(at.type, static_cast<int>(l.type));
    lit.Set(at.color, Rgb(l.color) * l.intensity);
    lit.Set(at.position, t.Position());
    lit.Set(at.direction, t.Forward());
    // Right and up are scaled to half the area's size, so they reach from the light's centre to
    // its edges.
    lit.Set(at.right, t.Right() * (l.areaSize.x * 0.5f));
    lit.Set(at.up, t.Up() * (l.areaSize.y * 0.5f));
    lit.Set(at.range, l.range);
    // spotAngle is the full cone in degrees: 60 gives cos 30°, about 0.866, which can be compared
    // with a dot product directly.
    lit.Set(at.spotCos, std::cos(glm::radians(l.spotAngle * 0.5f)));
  }
  const Fog& fog = rs.fog;
  lit.Set(u.fogMode, fog.enabled ? static_cast<int>(fog.mode) : 0);
  lit.Set(u.fogColor, Rgb(fog.color));
  lit.Set(u.fogStart, fog.start);
  lit.Set(u.fogEnd, fog.end);
  lit.Set(u.fogDensity, fog.density);
  // Fog follows a solid background's gradient up the view (alpha 0: flat fog).
  const bool solidBackground = camera.clearFlags == ClearMode::SolidColor;
  lit.Set(u.fogTop, solidBackground ? Vec4(Rgb(camera.backgroundTop), camera.backgroundTop.a) : Vec4(0.0f));
  lit.Set(u.targetHeight, static_cast<float>(targetHeight));
}

std::vector<uint32_t> Renderer::Impl::DrawOpaque(const Mat4& viewProj) {
  const Frustum frustum(viewProj);
  std::vector<uint32_t> transparent;
  order.clear();
  // These renderers never became items, so they are added here once per camera to keep the count
  // as if each had been tested.
  stats.culled += outsideRegions;
  for (uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (!frustum.Overlaps(it.center, it.extents)) {
      ++stats.culled;
      continue;
    }
    (it.material->transparent ? transparent : order).push_back(i);
  }
  // Material changes set uniforms and a texture, so material is the first key. The order between
  // addresses is arbitrary; the depth test makes it harmless for opaque items.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const DrawItem &x = items[a], &y = items[b];
    return x.material != y.material ? x.material < y.material : x.mesh < y.mesh;
  });
  glDisable(GL_BLEND);
  DrawRuns(true);
  return transparent;
}

void Renderer::Impl::DrawTransparent(const Camera& camera, std::vector<uint32_t>& transparent) {
  const Vec3 eye = camera.GetTransform().Position();
  std::stable_sort(transparent.begin(), transparent.end(), [&](uint32_t a, uint32_t b) {
    // Distance is taken to the centre of each item's bounds, so large surfaces that overlap or
    // cross are ordered only as well as their centres are.
    return glm::distance(items[a].center, eye) > glm::distance(items[b].center, eye);
  });
  // Hands the sorted list to DrawRuns without a copy; `transparent` is left holding the old opaque
  // order.
  order.swap(transparent);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where GL_SRC_ALPHA for both would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are tested against depth but do not write it, so one does not cut away
  // another drawn later. Writing must return afterwards, or the next depth clear would do nothing.
  glDepthMask(GL_FALSE);
  DrawRuns(true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::Impl::FinishScene(const AntiAliasing& aa) {
  const int sw = scene.width, sh = scene.height, width = output.width, height = output.height;
  const bool scaled = sw != width || sh != height;
  const Framebuffer* from = &scene;
  // When sizes match, this step is skipped and the final blit both resolves and copies.
  if (aa.samples > 0 && scaled) {
    // A multisampled image resolves only at its own size; scale afterwards.
    resolve.Ensure(sw, sh, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = &resolve;
  }
  if (aa.smoothEdges) {
    // At the scene's own size, where its stair steps are one pixel: a picture
    // drawn smaller is smoothed before it is scaled up, and costs less so.
    if (scaled) resolve.Ensure(sw, sh, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? resolve.fbo : output.fbo);
    glViewport(0, 0, sw, sh);
    // Reads scene.color as a texture, so smoothing needs a scene without multisampling; with
    // samples that name is a renderbuffer.
    edgeSmoothing.Draw(scene.color, sw, sh);
    ++stats.drawCalls;
    if (!scaled) return;
    from = &resolve;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output.fbo);
  // At half scale a 960 × 540 scene is stretched to 1920 × 1080 with linear filtering. Equal sizes
  // use nearest, an exact copy.
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
}

// `window` may be null: Draw then does nothing, while Render and ReadPixels still work on the
// offscreen output. An OpenGL context must already be current.
Renderer::Renderer(GlContext* window) : impl_(std::make_unique<Impl>()) { impl_->window = window; }

Renderer::~Renderer() = default;

// Replaces Impl as a whole, carrying over the window, overlays and dynamic resolution.
// Framebuffers come back with the next Render; until then ReadPixels returns an empty picture.
void Renderer::RestoreGpuObjects() {
  std::vector<RenderOverlay*> overlays = std::move(impl_->overlays);
  std::optional<DynamicResolution> dynamicResolution = impl_->dynamicResolution;
  GlContext* window = impl_->window;
  // Every release comes before any new object: a name deleted late could be
  // one the new context has just handed out.
  for (RenderOverlay* o : overlays) o->ReleaseGpuObjects();
  impl_.reset();
  // The lost context's names are unknown to this one: their deletes set errors, not ours.
  while (glGetError() != GL_NO_ERROR) {
  }
  impl_ = std::make_unique<Impl>();
  impl_->window = window;
  impl_->dynamicResolution = dynamicResolution;
  impl_->overlays = std::move(overlays);
  for (RenderOverlay* o : impl_->overlays) o->MakeGpuObjects();
}

void Renderer::Render(World& world, int width, int height) {
  Impl& r = *impl_;
  r.stats = {};
  // A size of at least one pixel keeps framebuffer creation valid and the aspect ratio's divisor
  // above zero.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const QualitySettings* qs = world.Get<QualitySettings>();
  const QualityLevel& quality =
      QualitySettings::Levels()[static_cast<size_t>(qs ? qs->CurrentLevel() : QualitySettings::kDefaultLevel)];
  const AntiAliasing aa = AntiAliasing::For(quality, r.maxSamples);
  // The two scales multiply: a level at 0.75 with a dynamic scale of 0.8 gives 0.6, so 1280 × 720
  // is drawn at 768 × 432.
  const float scale = quality.renderScale * (r.dynamicResolution ? r.dynamicResolution->Scale() : 1.0f);
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));

  r.output.Ensure(width, height, 0);
  // With nothing to resolve, smooth or scale, cameras draw straight into the output and
  // FinishScene is skipped.
  const bool direct = aa.samples == 0 && !aa.smoothEdges && sw == width && sh == height;
  if (!direct) r.scene.Ensure(sw, sh, aa.samples);
  const Framebuffer& target = direct ? r.output : r.scene;

  r.resources.Collect();
  r.GatherLights(world, quality);

  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind outward in the left-handed scene; the view's z flip mirrors them.
  glFrontFace(GL_CW);

  std::vector<Camera*> cameras;
  for (Camera* c : world.FindAll<Camera>())
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  // Lower depth draws first, so cameras with a higher depth paint over it; equal depths keep the
  // order FindAll gave.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Must precede Gather, which already reads the view-projection matrices. The full size is used
  // so that rounding the scaled size does not distort the picture.
  for (Camera* c : cameras) c->aspect = static_cast<float>(width) / static_cast<float>(height);
  r.Gather(world, cameras, shadowDistance);
  for (Camera* c : cameras) {
    r.DrawCamera(world, *c, target, quality, shadowDistance);
    ++r.stats.cameras;
  }

  if (!direct) r.FinishScene(aa);

  // Overlays come after scaling, so they are drawn at full resolution whatever the scene's scale,
  // with depth testing and culling off.
  glBindFramebuffer(GL_FRAMEBUFFER, r.output.fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (RenderOverlay* o : r.overlays) o->DrawOverlay(world, *this, width, height);
  glBindVertexArray(0);
}

void Renderer::Draw(World& world) {
  if (!impl_->window) return;
  int w = 0, h = 0;
  impl_->window->DrawableSize(w, h);
  if (w <= 0 || h <= 0) return;  // minimised
  // Before Render, which reads the scale this call may change. Unscaled time measures real frames
  // even when the game is slowed or paused.
  if (impl_->dynamicResolution) impl_->dynamicResolution->Frame(world.Time().unscaledDeltaTime);
  Render(world, w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->output.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  impl_->window->Swap();
}

std::vector<uint8_t> Renderer::ReadPixels() const {
  const Framebuffer& out = impl_->output;
  // Nothing has been rendered yet, so there is no framebuffer to read.
  if (!out.fbo) return {};
  const size_t row = static_cast<size_t>(out.width) * 4;
  std::vector<uint8_t> px(row * static_cast<size_t>(out.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
  // The result is top row first, as WritePng expects.
  for (int y = 0; y < out.height / 2; ++y) {
    uint8_t* a = &px[row * static_cast<size_t>(y)];
    uint8_t* b = &px[row * static_cast<size_t>(out.height - 1 - y)];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return px;
}

// Zero before the first Render, and a different name may follow once the output is resized or the
// GPU objects are restored, so callers should ask again rather than keep it.
unsigned Renderer::OutputTexture() const { return impl_->output.color; }
int Renderer::Width() const { return impl_->output.width; }
int Renderer::Height() const { return impl_->output.height; }
const RenderStats& Renderer::Stats() const { return impl_->stats; }
void Renderer::HoldFrameRate(float pixelRatio) {
  // A repeated call keeps the existing controller and changes just its ceiling.
  if (!impl_->dynamicResolution) impl_->dynamicResolution.emplace();
  impl_->dynamicResolution->SetCeiling(DynamicResolution::CeilingFor(pixelRatio));
}
// The dynamic part alone, without the quality level's renderScale; 1 until HoldFrameRate is
// called.
float Renderer::SceneScale() const { return impl_->dynamicResolution ? impl_->dynamicResolution->Scale() : 1.0f; }
// Stores a plain pointer, so the overlay must be removed before it is destroyed. Overlays draw in
// the order they were added.
void Renderer::AddOverlay(RenderOverlay& overlay) { impl_->overlays.push_back(&overlay); }
void Renderer::RemoveOverlay(RenderOverlay& overlay) { std::erase(impl_->overlays, &overlay); }
gl::GpuResources& Renderer::Resources() { return impl_->resources; }
// For draws made outside this class, such as by overlays; Render resets the count at its start.
void Renderer::CountDrawCall() { ++impl_->stats.drawCalls; }

}  // namespace vx
