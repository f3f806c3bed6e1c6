/*
 * Generates simple meshes in code and hands them out by name. Each maker feeds triangles to a
 * MeshBuilder along with a hint of which way they face: an outward direction for Triangle, a point
 * behind the face for FlatTriangle. BuiltinMesh runs the makers once and keeps the results.
 */
#include "engine/render/BuiltinMeshes.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <map>

namespace vx {

std::unique_ptr<Mesh> MakeCubeMesh(std::string name) {
  MeshBuilder b;
  const std::array<Vec3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  // Each face gets its own four corners, so normals are not shared across an edge and the edges
  // stay sharp.
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), which puts p00 at (0.5, -0.5, -0.5).
    const Vec3 v = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    const Vertex p00{c - u * 0.5f - v * 0.5f, n, {0, 0}};
    const Vertex p10{c + u * 0.5f - v * 0.5f, n, {1, 0}};
    const Vertex p11{c + u * 0.5f + v * 0.5f, n, {1, 1}};
    const Vertex p01{c - u * 0.5f + v * 0.5f, n, {0, 1}};
    b.Triangle(p00, p10, p11, n);
    b.Triangle(p00, p11, p01, n);
  }
  return b.Build(std::move(name));
}

std::unique_ptr<Mesh> MakeSphereMesh(std::string name) {
  constexpr int kRings = 16;
  constexpr int kSegments = 24;
  // Ring 0 is the top pole and ring 16 the bottom. Segment 24 lands on segment 0 again but with
  // texture u = 1, so the last strip does not run the texture backwards.
  auto at = [](int ring, int seg) {
    const float theta = glm::pi<float>() * static_cast<float>(ring) / kRings;
    const float phi = glm::two_pi<float>() * static_cast<float>(seg) / kSegments;
    const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    return Vertex{n * 0.5f, n, {static_cast<float>(seg) / kSegments, static_cast<float>(ring) / kRings}};
  };
  MeshBuilder b;
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const Vertex a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
      const Vec3 out = a.normal + c.normal + d.normal + e.normal;
      // At the top pole a and e coincide, and at the bottom c and d do, so each end ring drops the
      // triangle that would have no area. That leaves 720 triangles.
      if (r != 0) b.Triangle(a, c, e, out);
      if (r != kRings - 1) b.Triangle(e, c, d, out);
    }
  return b.Build(std::move(name));
}

std::unique_ptr<Mesh> MakePlaneMesh(std::string name) {
  MeshBuilder b;
  const Vec3 n = kUp;
  // Ten units on a side, centred on the origin, with the texture laid across it once.
  const Vertex p00{{-5, 0, -5}, n, {0, 0}}, p10{{5, 0, -5}, n, {1, 0}}, p11{{5, 0, 5}, n, {1, 1}},
      p01{{-5, 0, 5}, n, {0, 1}};
  b.Triangle(p00, p10, p11, n);
  b.Triangle(p00, p11, p01, n);
  return b.Build(std::move(name));
}

std::unique_ptr<Mesh> MakeQuadMesh(std::string name) {
  MeshBuilder b;
  // The quad stands upright, one unit on a side, and faces negative z.
  const Vec3 n{0, 0, -1};
  const Vertex p00{{-0.5f, -0.5f, 0}, n, {0, 0}}, p10{{0.5f, -0.5f, 0}, n, {1, 0}}, p11{{0.5f, 0.5f, 0}, n, {1, 1}},
      p01{{-0.5f, 0.5f, 0}, n, {0, 1}};
  b.Triangle(p00, p10, p11, n);
  b.Triangle(p00, p11, p01, n);
  return b.Build(std::move(name));
}

std::unique_ptr<Mesh> MakeGemMesh(std::string name) {
  // A brilliant cut: flat table on top, a ring of eight at the girdle, a point below.
  constexpr int kSides = 8;
  // This point must stay inside the gem, as every facet is turned away from it.
  const Vec3 centre{0, 0.1f, 0};
  const Vec3 tableCentre{0, 0.35f, 0}, bottom{0, -0.5f, 0};
  auto ring = [](int i, float radius, float y) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    return Vec3(std::cos(a) * radius, y, std::sin(a) * radius);
  };
  MeshBuilder b;
  for (int i = 0; i < kSides; ++i) {
    const Vec3 g0 = ring(i, 0.5f, 0.1f), g1 = ring(i + 1, 0.5f, 0.1f);
    const Vec3 t0 = ring(i, 0.3f, 0.35f), t1 = ring(i + 1, 0.3f, 0.35f);
    // Four triangles per side: a slice of the table, two for the sloping crown and one down to the
    // point.
    b.FlatTriangle(tableCentre, t0, t1, centre);
    b.FlatTriangle(t0, g0, g1, centre);
    b.FlatTriangle(t0, g1, t1, centre);
    b.FlatTriangle(g0, bottom, g1, centre);
  }
  return b.Build(std::move(name));
}

std::unique_ptr<Mesh> MakeCrownMesh(std::string name) {
  // A band of ten panels; every other top corner rises into a point.
  constexpr int kPanels = 10;
  constexpr float kOuter = 0.5f, kInner = 0.42f;
  auto at = [](int i, float radius, float y) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kPanels;
    return Vec3(std::cos(a) * radius, y, std::sin(a) * radius);
  };
  // The panel count must be even for the band to close: corner 10 is as high as corner 0, 0.5,
  // whereas with 11 panels the last corner would be at 0.1.
  auto top = [](int i) { return i % 2 == 0 ? 0.5f : 0.1f; };
  MeshBuilder b;
  const Vec3 axisLow{0, -0.5f, 0};
  for (int i = 0; i < kPanels; ++i) {
    const int j = i + 1;
    const Vec3 o0 = at(i, kOuter, -0.5f), o1 = at(j, kOuter, -0.5f);
    const Vec3 o0t = at(i, kOuter, top(i)), o1t = at(j, kOuter, top(j));
    const Vec3 i0 = at(i, kInner, -0.5f), i1 = at(j, kInner, -0.5f);
    const Vec3 i0t = at(i, kInner, top(i)), i1t = at(j, kInner, top(j));
    const Vec3 mid = (o0 + o1) * 0.5f;
    // Outer wall faces away from the axis; inner wall faces it.
    const Vec3 axisAtMid{0, mid.y, 0};
    b.FlatTriangle(o0, o1, o1t, axisAtMid);
    b.FlatTriangle(o0, o1t, o0t, axisAtMid);
    // A point well outside the band, so the inner wall turns towards the axis. The wall is
    // vertical, so the point's height does not matter.
    const Vec3 beyond = mid * 4.0f;
    b.FlatTriangle(i0, i1t, i1, beyond);
    b.FlatTriangle(i0, i0t, i1t, beyond);
    // Rim on top and the ring underneath.
    b.FlatTriangle(o0t, o1t, i1t, (o0t + i1t) * 0.5f - Vec3(0, 1, 0));
    // The reference point lies one unit below the rim, which makes the rim face up.
    b.FlatTriangle(o0t, i1t, i0t, (o0t + i1t) * 0.5f - Vec3(0, 1, 0));
    // Here it lies at height 0.5, above the ring at -0.5, so the ring faces down.
    b.FlatTriangle(o0, i1, o1, axisLow + Vec3(mid.x, 1.0f, mid.z));
    b.FlatTriangle(o0, i0, i1, axisLow + Vec3(mid.x, 1.0f, mid.z));
  }
  return b.Build(std::move(name));
}

Mesh* BuiltinMesh(std::string_view name) {
  // Built on the first call and kept until the program exits. The map owns the meshes, so callers
  // must not delete the pointer they get. std::less<> lets find take a string_view without
  // building a string.
  static const std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes = [] {
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> m;
    m.emplace("Cube", MakeCubeMesh());
    m.emplace("Sphere", MakeSphereMesh());
    m.emplace("Plane", MakePlaneMesh());
    m.emplace("Quad", MakeQuadMesh());
    m.emplace("Gem", MakeGemMesh());
    m.emplace("Crown", MakeCrownMesh());
    return m;
  }();
  auto it = meshes.find(name);
  // Names match exactly, case included; an unknown one gives null.
  return it == meshes.end() ? nullptr : it->second.get();
}

}  // namespace vx
