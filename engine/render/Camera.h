#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/NotCopied.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vx {

// What a camera does to its target before drawing. Numbered as scene data stores them.
enum class ClearMode : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. The camera looks along its object's +z with +y up; the
// projection is implicit (from the parameters below) unless an explicit matrix
// is set, which then wins until dropped. The main camera is the first enabled
// camera on an object tagged "MainCamera".
class Camera : public Component {
  VX_COMPONENT(Camera)
 public:
  ClearMode clearFlags = ClearMode::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // A solid background as a sky gradient: backgroundColor in the bottom row
  // turns towards this colour in the top row, as far as its alpha says (0,
  // the default: one flat colour). Fog turns the same way up the view, so far
  // pieces fade into the background behind them.
  Color backgroundTop{1.0f, 1.0f, 1.0f, 0.0f};
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Width over height. The renderer sets it from the target before drawing.
  float aspect = 16.0f / 9.0f;
  // On a screen narrower than this shape (width over height: a phone held
  // upright, against a view authored for 16:9), the view widens to the width
  // it has at this shape, its height growing by keepWidthOfAspect / aspect,
  // so what lies ahead to the sides stays in sight. 0: the vertical field of
  // view and the orthographic size always hold, whatever the shape.
  float keepWidthOfAspect = 0.0f;
  float depth = 0.0f;  // cameras draw in increasing depth order

  // Clip-space projection (OpenGL conventions) from the current mode and parameters.
  Mat4 ImplicitProjectionMatrix() const;
  // The explicit matrix if one is set, else the implicit one.
  Mat4 ProjectionMatrix() const;
  void SetProjectionMatrix(const Mat4& m) { *explicitProjection_ = m; }
  void ResetProjectionMatrix() { explicitProjection_->reset(); }
  bool HasExplicitProjection() const { return explicitProjection_->has_value(); }

  // World to view space. View space is right-handed with the camera looking
  // down -z, as the clip-space conventions expect, so the scene's +z flips here.
  Mat4 ViewMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // Viewport coordinates (0..1, origin bottom left; z = distance along forward)
  // of a world point, and back.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

  static constexpr std::string_view kMainCameraTag = "MainCamera";
  static Camera* Main(const World& world);

 private:
  // Run-time state: a copy of the camera starts with the implicit matrix.
  NotCopied<std::optional<Mat4>> explicitProjection_;
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<EnumName, 4> EnumNames(ClearMode) {
  return {{{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
}

}  // namespace vx
