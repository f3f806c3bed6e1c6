// Low-poly solids for scenery pieces: each part is convex, so every face is
// turned to face away from the part's own centre, and each face keeps its own
// vertices (flat shading: the normal is the face's).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace vx::scenery {

struct Triangle {
  glm::vec3 a, b, c;
};

// One convex solid in its own frame, with a point inside it.
struct Part {
  std::vector<Triangle> faces;
  glm::vec3 inside{0.0f};
};

// A box of the given size, centred on the origin.
Part Box(glm::vec3 size);
// An n-sided prism or frustum standing on y = 0 (a cone when top is 0).
Part Prism(int sides, float bottom, float top, float height);
// A sphere of `rings` bands and `segments` sides, centred on the origin.
Part Ball(int rings, int segments, float radius);

// A piece: parts placed with their matrices, merged into one mesh.
class Shape {
 public:
  void Add(const Part& part, const glm::mat4& place = glm::mat4(1.0f));
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  glm::vec3 Min() const;
  glm::vec3 Max() const;

 private:
  std::vector<glm::vec3> positions_, normals_;
};

// Placement helpers: translate, then rotate (degrees about y, x, z in that order), then scale.
glm::mat4 At(glm::vec3 position, glm::vec3 degrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

}  // namespace vx::scenery
