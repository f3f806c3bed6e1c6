/*
 * Keeps a constant table that pairs a component type and two names with a function that runs the
 * matching private capture. A caller looks an entry up, then calls its run pointer with a
 * component of that type.
 */
#include "game/Animations/AuthoringCaptures.h"

#include "game/Animations/CameraChanger.h"
#include "game/Animations/FogChanger.h"
#include "game/Animations/LightChanger.h"
#include "game/Animations/MaterialColorChanger.h"
#include "game/Animations/TransformAnimation.h"

namespace VornexTemplate::Animations {

// Friend of the components: the captures are private to them.
struct Captures {
  // The member function is a template argument, so each instantiation is a plain function that
  // fits AuthoringCapture::run. The static_cast is unchecked: a component of another type is
  // undefined behaviour.
  template <class C, void (C::*Capture)()>
  static void Run(vx::Component& c) {
    (static_cast<C&>(c).*Capture)();
  }
  static constexpr AuthoringCapture kAll[] = {
      {CameraChanger::kTypeName, "Get", "GetDataFromCamera", &Run<CameraChanger, &CameraChanger::Get>},
      {FogChanger::kTypeName, "Get", "GetFogData", &Run<FogChanger, &FogChanger::Get>},
      {FogChanger::kTypeName, "Get2", "GetFogColorFromCameraChanger", &Run<FogChanger, &FogChanger::Get2>},
      {LightChanger::kTypeName, "Get", "GetDataFromLight", &Run<LightChanger, &LightChanger::Get>},
      {MaterialColorChanger::kTypeName, "Get", "GetOriginalColor",
       &Run<MaterialColorChanger, &MaterialColorChanger::Get>},
      {TransformAnimation::kTypeName, "Get", "GetTransformData", &Run<TransformAnimation, &TransformAnimation::Get>},
  };
};

std::span<const AuthoringCapture> AuthoringCaptures() { return Captures::kAll; }

const AuthoringCapture* FindAuthoringCapture(std::string_view type, std::string_view name) {
  // The type has to match as well, since "Get" occurs under several types: FogChanger with "Get2"
  // finds the GetFogColorFromCameraChanger entry, CameraChanger with "Get2" finds none. The
  // pointer returned leads into the static table and stays valid.
  for (const AuthoringCapture& c : Captures::kAll)
    if (c.type == type && (c.menuName == name || c.operation == name)) return &c;
  return nullptr;
}

}  // namespace VornexTemplate::Animations
