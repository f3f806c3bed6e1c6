/*
 * Builds convex solids as loose triangles and merges placed copies of them into one flat-shaded
 * mesh. Box, Prism and Ball fill a Part without regard to which way their triangles wind.
 * Shape::Add settles that against the part's inside point, so a new kind of solid has to be convex
 * and give a point truly within it.
 */
#include "Shape.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx::scenery {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The corners must run around the perimeter, since the split is along a-c; a crossed order would
// make the two halves overlap.
void Quad(Part& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  p.faces.push_back({a, b, c});
  p.faces.push_back({a, c, d});
}

}  // namespace

Part Box(glm::vec3 size) {
  Part p;
  const glm::vec3 h = size * 0.5f;
  // Bits 0, 1 and 2 of the index choose the positive side in x, y and z, so corner 5 is (+h.x,
  // -h.y, +h.z).
  auto corner = [&](int i) { return glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z); };
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) Quad(p, corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]));
  return p;
}

Part Prism(int sides, float bottom, float top, float height) {
  Part p;
  // The default origin would lie in the base itself and could not tell which way the base faces.
  p.inside = {0.0f, height * (top > 0.0f ? 0.5f : 0.25f), 0.0f};
  auto ring = [&](int i, float r, float y) {
    // The modulo brings the last side back to exactly the first corner, leaving no rounding gap at
    // the seam.
    const float a = kTau * static_cast<float>(i % sides) / static_cast<float>(sides);
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  const glm::vec3 base(0.0f), apex(0.0f, height, 0.0f);
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 b0 = ring(i, bottom, 0), b1 = ring(i + 1, bottom, 0);
    p.faces.push_back({base, b0, b1});
    if (top > 0.0f) {
      const glm::vec3 t0 = ring(i, top, height), t1 = ring(i + 1, top, height);
      Quad(p, b0, b1, t1, t0);
      p.faces.push_back({apex, t0, t1});
    } else {
      p.faces.push_back({b0, b1, apex});
    }
  }
  return p;
}

Part Ball(int rings, int segments, float radius) {
  Part p;
  auto point = [&](int ring, int seg) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    const float a = kTau * static_cast<float>(seg % segments) / static_cast<float>(segments);
    return glm::vec3(radius * std::sin(polar) * std::cos(a), radius * std::cos(polar),
                     radius * std::sin(polar) * std::sin(a));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At each pole one edge of the quad shrinks to a point, so one triangle is kept there:
      // Ball(4, 6) has 6 + 12 + 12 + 6 = 36 faces.
      if (r > 0) p.faces.push_back({a, b, c});
      if (r + 1 < rings) p.faces.push_back({a, c, d});
    }
  return p;
}

void Shape::Add(const Part& part, const glm::mat4& place) {
  const glm::vec3 inside = glm::vec3(place * glm::vec4(part.inside, 1.0f));
  for (const Triangle& t : part.faces) {
    glm::vec3 a = glm::vec3(place * glm::vec4(t.a, 1.0f));
    glm::vec3 b = glm::vec3(place * glm::vec4(t.b, 1.0f));
    glm::vec3 c = glm::vec3(place * glm::vec4(t.c, 1.0f));
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) continue;  // a face squashed flat by its placement
    // glTF's front faces wind counter-clockwise seen from outside.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
      // The test runs on placed corners, so a mirroring scale still ends up facing outwards.
      // Swapping two corners reverses the winding, hence the negated normal.
      std::swap(b, c);
      n = -n;
    }
    n = glm::normalize(n);
    for (const glm::vec3& v : {a, b, c}) {
      positions_.push_back(v);
      normals_.push_back(n);
    }
  }
}

glm::vec3 Shape::Min() const {
  // With no vertices this stays at +infinity, and Max at -infinity.
  glm::vec3 m(INFINITY);
  for (const glm::vec3& v : positions_) m = glm::min(m, v);
  return m;
}

glm::vec3 Shape::Max() const {
  glm::vec3 m(-INFINITY);
  for (const glm::vec3& v : positions_) m = glm::max(m, v);
  return m;
}

// A point passes through these in reverse: scaled, turned about z, x and y, then moved. With
// position (2, 0, 0) and 90 degrees about y, (1, 0, 0) turns to (0, 0, -1) and lands on (2, 0,
// -1).
glm::mat4 At(glm::vec3 position, glm::vec3 degrees, glm::vec3 scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
  return glm::scale(m, scale);
}

}  // namespace vx::scenery
