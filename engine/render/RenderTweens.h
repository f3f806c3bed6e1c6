// Ready-made value tweens of render properties: a material's colour, a
// camera's background colour, field of view and orthographic size, a light's
// range, spot angle, colour, intensity and shadow strength, and the scene fog.
// Each is one Tweens::To call whose target is the object that owns the
// property, so KillAll(object) stops its tweens and a destroyed object ends
// them silently. Depends on engine/tween and the render types; it does not
// switch discrete settings (clear mode, projection, fog formula): callers set
// those directly.
#pragma once

#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"

namespace vx {

class Camera;
class Light;
class Material;
class RenderSettings;

// The material's main colour, all four channels. Materials are shared, so
// every renderer drawing with this one changes with it.
TweenHandle TweenColor(Tweens& tweens, Material& material, const Color& end, float duration, Ease ease = kDefaultEase);

TweenHandle TweenBackgroundColor(Tweens& tweens, Camera& camera, const Color& end, float duration,
                                 Ease ease = kDefaultEase);
TweenHandle TweenFieldOfView(Tweens& tweens, Camera& camera, float degrees, float duration, Ease ease = kDefaultEase);
TweenHandle TweenOrthographicSize(Tweens& tweens, Camera& camera, float size, float duration, Ease ease = kDefaultEase);

TweenHandle TweenRange(Tweens& tweens, Light& light, float range, float duration, Ease ease = kDefaultEase);
TweenHandle TweenSpotAngle(Tweens& tweens, Light& light, float degrees, float duration, Ease ease = kDefaultEase);
TweenHandle TweenColor(Tweens& tweens, Light& light, const Color& end, float duration, Ease ease = kDefaultEase);
TweenHandle TweenIntensity(Tweens& tweens, Light& light, float intensity, float duration, Ease ease = kDefaultEase);
TweenHandle TweenShadowStrength(Tweens& tweens, Light& light, float strength, float duration, Ease ease = kDefaultEase);

// The scene fog. RenderSettings is a subsystem, not a Trackable, so these
// tweens belong to the tween library itself: `settings` must be a subsystem
// of the same world as `tweens`. Subsystems live as long as their world, so
// the fog then outlives every step of its tweens. They end by their handle,
// by Clear, or by KillAll(tweens); destroying scene objects does not stop them.
TweenHandle TweenFogColor(Tweens& tweens, RenderSettings& settings, const Color& end, float duration,
                          Ease ease = kDefaultEase);
TweenHandle TweenFogStart(Tweens& tweens, RenderSettings& settings, float distance, float duration,
                          Ease ease = kDefaultEase);
TweenHandle TweenFogEnd(Tweens& tweens, RenderSettings& settings, float distance, float duration,
                        Ease ease = kDefaultEase);
TweenHandle TweenFogDensity(Tweens& tweens, RenderSettings& settings, float density, float duration,
                            Ease ease = kDefaultEase);

}  // namespace vx
