#include "game/Basic/SetActive.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(SetActive)

void SetActive::Describe(vx::TypeBuilder<SetActive>& t) { t.Field("Objects", &SetActive::Objects); }

void SetActive::OnTriggerEnter(vx::Collider& other) {
  MainLine* line = EnteringLine(other);
  if (!line) return;
  if (line->Passed(*this)) {
    before_.clear();
    for (const auto& entry : Objects)
      if (vx::SceneObject* o = entry.Get()) before_.emplace_back(o, o->ActiveSelf());
  }
  // By index: a flipped object's hooks may do anything, also to this list.
  for (size_t i = 0; i < Objects.size(); ++i)
    if (vx::SceneObject* o = Objects[i].Get()) o->SetActive(!o->ActiveSelf());
}

void SetActive::Rearm() {
  // Back to front: an object listed twice ends as it first was.
  for (auto entry = before_.rbegin(); entry != before_.rend(); ++entry)
    if (vx::SceneObject* o = entry->first.Get()) o->SetActive(entry->second);
  before_.clear();
}

}  // namespace VornexTemplate::Basic
