/*
 * Turns requests to animate render properties into Tweens::To calls, choosing the target and how
 * the value is reached. Properties of materials, cameras and lights go in as the object plus a
 * pointer to its member. Fog sits inside a subsystem, so those tweens instead pass the tween
 * library as target, with one function that reads the field and one that writes it. End values,
 * durations and eases go through unchecked, and the handle comes back to the caller.
 */
#include "engine/render/RenderTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace vx {

TweenHandle TweenColor(Tweens& tweens, Material& material, const Color& end, float duration, Ease ease) {
  return tweens.To(material, &Material::color, end, duration, ease);
}

TweenHandle TweenBackgroundColor(Tweens& tweens, Camera& camera, const Color& end, float duration, Ease ease) {
  return tweens.To(camera, &Camera::backgroundColor, end, duration, ease);
}

TweenHandle TweenFieldOfView(Tweens& tweens, Camera& camera, float degrees, float duration, Ease ease) {
  return tweens.To(camera, &Camera::fieldOfView, degrees, duration, ease);
}

TweenHandle TweenOrthographicSize(Tweens& tweens, Camera& camera, float size, float duration, Ease ease) {
  return tweens.To(camera, &Camera::orthographicSize, size, duration, ease);
}

TweenHandle TweenRange(Tweens& tweens, Light& light, float range, float duration, Ease ease) {
  return tweens.To(light, &Light::range, range, duration, ease);
}

TweenHandle TweenSpotAngle(Tweens& tweens, Light& light, float degrees, float duration, Ease ease) {
  return tweens.To(light, &Light::spotAngle, degrees, duration, ease);
}

TweenHandle TweenColor(Tweens& tweens, Light& light, const Color& end, float duration, Ease ease) {
  return tweens.To(light, &Light::color, end, duration, ease);
}

TweenHandle TweenIntensity(Tweens& tweens, Light& light, float intensity, float duration, Ease ease) {
  return tweens.To(light, &Light::intensity, intensity, duration, ease);
}

TweenHandle TweenShadowStrength(Tweens& tweens, Light& light, float strength, float duration, Ease ease) {
  return tweens.To(light, &Light::shadowStrength, strength, duration, ease);
}

// The functions capture a copy of the pointer, not a reference to the local variable, because they
// are called after this function has returned. The pointer reaches into `settings`, which
// therefore has to outlive the tween.
TweenHandle TweenFogColor(Tweens& tweens, RenderSettings& settings, const Color& end, float duration, Ease ease) {
  Fog* fog = &settings.fog;
  return tweens.To(tweens, std::function<Color()>([fog] { return fog->color; }),
                   std::function<void(const Color&)>([fog](const Color& c) { fog->color = c; }), end, duration, ease);
}

// Moves the start alone. To slide the whole range, run TweenFogEnd beside it with the same
// duration and ease: 10 to 30 with 50 to 70 keeps the two 40 apart.
TweenHandle TweenFogStart(Tweens& tweens, RenderSettings& settings, float distance, float duration, Ease ease) {
  Fog* fog = &settings.fog;
  return tweens.To(tweens, std::function<float()>([fog] { return fog->start; }),
                   std::function<void(float)>([fog](float v) { fog->start = v; }), distance, duration, ease);
}

TweenHandle TweenFogEnd(Tweens& tweens, RenderSettings& settings, float distance, float duration, Ease ease) {
  Fog* fog = &settings.fog;
  return tweens.To(tweens, std::function<float()>([fog] { return fog->end; }),
                   std::function<void(float)>([fog](float v) { fog->end = v; }), distance, duration, ease);
}

TweenHandle TweenFogDensity(Tweens& tweens, RenderSettings& settings, float density, float duration, Ease ease) {
  Fog* fog = &settings.fog;
  return tweens.To(tweens, std::function<float()>([fog] { return fog->density; }),
                   std::function<void(float)>([fog](float v) { fog->density = v; }), density, duration, ease);
}

}  // namespace vx
