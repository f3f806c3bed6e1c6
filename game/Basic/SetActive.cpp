#include "game/Basic/SetActive.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(SetActive)

void SetActive::Describe(vx::TypeBuilder<SetActive>& t) { t.Field("Objects", &SetActive::Objects); }

void SetActive::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  // By index: a flipped object's hooks may do anything, also to this list.
  for (size_t i = 0; i < Objects.size(); ++i)
    if (vx::SceneObject* o = Objects[i].Get()) o->SetActive(!o->ActiveSelf());
}

}  // namespace VornexTemplate::Basic
