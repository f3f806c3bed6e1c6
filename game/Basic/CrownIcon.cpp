/*
 * Dresses a crown indicator in one of two material pairs, chosen by IconType. OnCreate gives the
 * unlit material to the icon's own mesh and the lit one to its first child, and Overlay later
 * hands out that child's material for Crown to fade.
 */
#include "game/Basic/CrownIcon.h"

#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(CrownIcon)

void CrownIcon::Describe(vx::TypeBuilder<CrownIcon>& t) {
  t.Field("IconType", &CrownIcon::IconType)
      .Field("WhiteOn", &CrownIcon::WhiteOn)
      .Field("WhiteOff", &CrownIcon::WhiteOff)
      .Field("BlackOn", &CrownIcon::BlackOn)
      .Field("BlackOff", &CrownIcon::BlackOff);
}

namespace {
vx::MeshRenderer* OverlayRenderer(const vx::SceneObject& icon) {
  return icon.ChildCount() > 0 ? icon.Child(0).GetComponent<vx::MeshRenderer>() : nullptr;
}
}  // namespace

// Must come before the first Overlay() call, which Crown makes in its OnStart, because the
// overlay's own copy is taken from the material assigned here.
void CrownIcon::OnCreate() {
  vx::Material *base = nullptr, *lit = nullptr;
  switch (IconType) {
    case Type::White:
      base = WhiteOff.Get();
      lit = WhiteOn.Get();
      break;
    case Type::Black:
      base = BlackOff.Get();
      lit = BlackOn.Get();
      break;
    default:
      return;  // a number scene data does not define: nothing is assigned
  }
  if (auto* r = GetComponent<vx::MeshRenderer>()) r->SetSharedMaterial(base);
  if (auto* r = OverlayRenderer(Object())) r->SetSharedMaterial(lit);
}

vx::Material* CrownIcon::Overlay() const {
  vx::MeshRenderer* r = OverlayRenderer(Object());
  return r ? r->OwnMaterial() : nullptr;
}

}  // namespace VornexTemplate::Basic
