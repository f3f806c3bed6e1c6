/*
 * Fills a given world with a zig-zag test course and aims a camera at a chosen tile of it.
 * Materials, light and fog come first, then the tiles with their walls, gems and crowns, then the
 * line's body and last the camera. The path ties these steps together: the tile loop fills it, the
 * body is measured from it and FrameTile looks up its target in it. Renderers hold plain pointers
 * to materials the scene owns, so the scene must outlive any drawing of its world.
 */
#include "CourseScene.h"

#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace vx::bench {

namespace {
Material& Make(std::vector<std::unique_ptr<Material>>& all, const char* name, Color c) {
  // Each material has its own heap allocation, so references handed out earlier stay valid when
  // the vector grows.
  all.push_back(std::make_unique<Material>(name));
  all.back()->color = c;
  return *all.back();
}

void AddPiece(World& world, const char* mesh, Material& m, Vec3 position, Vec3 scale, Vec3 euler = {0, 0, 0}) {
  SceneObject* o = world.CreateObject(mesh);
  o->GetTransform().SetPosition(position);
  o->GetTransform().SetEuler(euler);
  o->GetTransform().SetLocalScale(scale);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = BuiltinMesh(mesh);
  r->material = &m;
}
}  // namespace

CourseScene::CourseScene(World& w, int pieces, int lineLength) : world(w) {
  const Color sky{0.52f, 0.80f, 0.86f, 1.0f};
  Material& floor = Make(materials, "floor", {0.96f, 0.93f, 0.85f, 1.0f});
  Material& line = Make(materials, "line", {0.95f, 0.45f, 0.30f, 1.0f});
  Material& wall = Make(materials, "wall", {0.35f, 0.55f, 0.65f, 1.0f});
  Material& gem = Make(materials, "gem", {0.40f, 0.85f, 1.0f, 1.0f});
  Material& crown = Make(materials, "crown", {1.0f, 0.80f, 0.20f, 1.0f});

  RenderSettings& rs = RenderSettings::Of(world);
  rs.ambientLight = {0.55f, 0.58f, 0.62f, 1.0f};
  // Fog begins at 25 units, just beyond the 22 that FrameTile keeps between camera and head, so
  // the head stays clear. Sharing the background's colour lets distant tiles fade into it.
  rs.fog = {true, FogMode::Linear, sky, 25.0f, 70.0f, 0.02f};

  SceneObject* sun = world.CreateObject("sun");
  sun->GetTransform().SetEuler({55, -35, 0});
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 0.75f;
  light->shadows = ShadowKind::Soft;
  light->shadowStrength = 0.6f;

  // The path: runs of 3 to 9 tiles alternately along +z and +x, as the line turns.
  Vec3 at{0, 0, 0};
  bool alongZ = true;
  int run = 0, runLength = 5;
  for (int i = 0; i < pieces; ++i) {
    path.push_back(at);
    AddPiece(world, "Cube", floor, at - Vec3(0, 0.5f, 0), {1, 1, 1});
    // Walls beside every other tile, outside the turn.
    if (i % 2 == 0) {
      const Vec3 side = alongZ ? Vec3(-1.5f, 0, 0) : Vec3(0, 0, 1.5f);
      AddPiece(world, "Cube", wall, at + side + Vec3(0, 0.25f, 0), {0.5f, 1.5f, 0.5f});
    }
    if (i % 17 == 8) AddPiece(world, "Gem", gem, at + Vec3(0, 0.9f, 0), {0.5f, 0.5f, 0.5f}, {0, 30, 0});
    if (i % 211 == 120) AddPiece(world, "Crown", crown, at + Vec3(0, 1.0f, 0), {0.8f, 0.6f, 0.8f});
    if (++run == runLength) {
      alongZ = !alongZ;
      run = 0;
      runLength = 3 + (i * 7) % 7;
    }
    // The step follows any turn made above, so a corner tile ends one run and its successor lies
    // in the new direction: tile 4 is at (0, 0, 4), tile 5 at (1, 0, 4).
    at += alongZ ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  }
  // The line's body: one stretched box per straight run it has covered.
  for (int i = 0; i < lineLength && i + 1 < static_cast<int>(path.size());) {
    int j = i + 1;
    const Vec3 dir = path[static_cast<size_t>(j)] - path[static_cast<size_t>(i)];
    while (j + 1 < lineLength && path[static_cast<size_t>(j + 1)] - path[static_cast<size_t>(j)] == dir) ++j;
    const Vec3 a = path[static_cast<size_t>(i)], b = path[static_cast<size_t>(j)];
    // The extra 0.6 carries the box 0.3 past both end centres. A run over tiles 0 to 4 gives a box
    // 4.6 long centred at z = 2.
    const Vec3 size = glm::abs(b - a) + Vec3(0.6f, 0.6f, 0.6f);
    AddPiece(world, "Cube", line, (a + b) * 0.5f + Vec3(0, 0.3f, 0), {size.x, 0.6f, size.z});
    // The next box starts on the tile where this one ended, so the two overlap at the corner and
    // leave no gap.
    i = j;
  }

  SceneObject* cam = world.CreateObject("camera");
  cam->SetTag(std::string(Camera::kMainCameraTag));
  camera = cam->AddComponent<Camera>();
  camera->clearFlags = ClearMode::SolidColor;
  camera->backgroundColor = sky;
  camera->fieldOfView = 50.0f;
  camera->farClipPlane = 120.0f;
  FrameTile(std::max(0, lineLength - 1));
}

void CourseScene::FrameTile(int index) {
  const Vec3 head = path[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(path.size()) - 1))];
  Transform& t = camera->GetTransform();
  // Rotation must be set before position, because Forward depends on it. Backing off 22 units
  // along the view direction keeps the head in the centre of the picture.
  t.SetEuler({45, 45, 0});
  t.SetPosition(head - t.Forward() * 22.0f);
}

}  // namespace vx::bench
