#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vx {

SceneObject::SceneObject(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() {
  // Children first, then components: a component's destructor may still look at
  // its object, never at the world (the world unregistered everything already).
  // The subtree is laid out level by level and freed from the deepest end, so
  // each object goes without children and a deep chain does not recurse.
  std::vector<std::unique_ptr<SceneObject>> doomed;
  for (auto& c : children_) doomed.push_back(std::move(c));
  children_.clear();
  for (size_t i = 0; i < doomed.size(); ++i) {
    SceneObject* o = doomed[i].get();
    for (auto& c : o->children_) doomed.push_back(std::move(c));
    o->children_.clear();
  }
  while (!doomed.empty()) doomed.pop_back();
  components_.clear();
}

void SceneObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  world_->OnTagChanged(*this, old);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->ActivationChanged(*this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name && !c->destroying_) return c.get();
  return nullptr;
}

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
  for (const SceneObject* p = other.parent_; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent == this || (parent && IsAncestorOf(*parent))) {
    LogError("cannot parent \"{}\" under its own descendant \"{}\"", name_, parent->name_);
    return;
  }
  if (parent && parent->isTemplate_ != isTemplate_) {
    LogError("cannot move \"{}\" between a template and the scene", name_);
    return;
  }
  const Vec3 position = transform_.Position();
  const Quat rotation = transform_.Rotation();
  const Vec3 scale = transform_.WorldScale();
  for (SceneObject* o = parent_; o; o = o->parent_) o->poseWatchers_ -= poseWatchers_;
  std::unique_ptr<SceneObject> self = world_->DetachFromOwner(*this);
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    world_->AttachRoot(std::move(self));
  for (SceneObject* o = parent_; o; o = o->parent_) o->poseWatchers_ += poseWatchers_;
  // Without a kept pose the world pose changed with no transform call.
  if (poseWatchers_ != 0) PoseChanged();
  if (keepWorldPose) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    const Vec3 parentScale = parent ? parent->transform_.WorldScale() : kOne3;
    transform_.SetLocalScale(Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                  parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                  parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }
  world_->ActivationChanged(*this);
}

void SceneObject::WatchPose() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->poseWatchers_;
}

void SceneObject::UnwatchPose() {
  for (SceneObject* o = this; o; o = o->parent_) --o->poseWatchers_;
}

void SceneObject::PoseChanged() { world_->PoseChanged(*this); }

void SceneObject::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  // The required ones first, so that the new component's creation hook finds them.
  AddRequiredComponents(type);
  return AdoptComponent(type.create());
}

void SceneObject::AddRequiredComponents(const ComponentType& type) {
  // Types requiring each other in a ring would add without end; a chain this
  // deep is such a ring.
  static int depth = 0;
  if (depth > 16) {
    LogError("\"{}\": the components required by {} require each other in a ring", name_, type.name);
    return;
  }
  ++depth;
  for (const RequiredComponent& r : type.required)
    if (!HasMatch(r, nullptr)) AddComponent(r.added());
  --depth;
}

bool SceneObject::HasMatch(const RequiredComponent& r, const Component* except) const {
  for (const auto& c : components_)
    if (c.get() != except && !IsRemoved(*c) && r.matches(*c)) return true;
  return false;
}

const Component* SceneObject::RequiredBy(const Component& component) const {
  for (const auto& c : components_) {
    if (c.get() == &component || IsRemoved(*c)) continue;
    for (const RequiredComponent& r : c->Type().required)
      if (r.matches(component) && !HasMatch(r, &component)) return c.get();
  }
  return nullptr;
}

Component* SceneObject::AdoptComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(*c);
  return c;
}

Component* SceneObject::GetComponent(const ComponentType& type) const {
  for (const auto& c : components_)
    if (&c->Type() == &type && !IsRemoved(*c)) return c.get();
  return nullptr;
}

bool SceneObject::IsRemoved(const Component& c) { return c.destroying_; }

}  // namespace vx
