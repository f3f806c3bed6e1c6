#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Component;
class ComponentType;
struct RequiredComponent;
class World;

// An entity of the scene: name, tag, own active flag, pose, parent and children,
// and components. Objects own their components and their children; the world
// owns root objects. Create objects through World::CreateObject.
class SceneObject : public Trackable {
 public:
  SceneObject(World& world, std::string name, bool isTemplate);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& GetWorld() const { return *world_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  void SetTag(std::string tag);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation hooks of components seen active for the first
  // time, at once; (de)activation calls OnEnable/OnDisable down the tree.
  void SetActive(bool active);

  // A template is copied at run time (World::Copy) and never takes part in the
  // scene itself: no hooks, no look-ups, no physics, no drawing.
  bool IsTemplate() const { return isTemplate_; }
  bool IsDestroying() const { return destroying_; }
  bool KeptAcrossLoads() const { return keepAcrossLoads_; }

  SceneObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(size_t i) const { return *children_[i]; }
  // Direct children only, first match in child order.
  SceneObject* FindChild(std::string_view name) const;
  // Reparents keeping the world pose (position, rotation, and scale as far as
  // a scale can be kept). nullptr makes it a root.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Makes every child a root, keeping their world poses.
  void DetachChildren();
  bool IsAncestorOf(const SceneObject& other) const;

  // Pose watching, for subsystems that mirror world poses without polling
  // them (static colliders): while an object is watched, every change of its
  // world pose (its own transform or an ancestor's, or a reparenting) is
  // reported at once to the world's PoseListeners, naming the object whose
  // transform or parent changed; the listener looks for what it watches in
  // that object's subtree (SubtreeWatched prunes the walk). Calls pair up.
  void WatchPose();
  void UnwatchPose();
  bool SubtreeWatched() const { return poseWatchers_ != 0; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  // Adds the components the type requires that the object lacks, then the
  // component itself.
  Component* AddComponent(const ComponentType& type);
  // Only the required components the object lacks (the scene reader, once an
  // object's listed components are all there).
  void AddRequiredComponents(const ComponentType& type);
  // Another component of this object that needs `component` (it is the last of
  // a required kind), or nullptr.
  const Component* RequiredBy(const Component& component) const;
  // Adds a copy made elsewhere (used by World::Copy and the scene loader).
  Component* AdoptComponent(std::unique_ptr<Component> component);

  // First component that is a T (derived types count), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
    return out;
  }
  // Searches this object, then its children depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  Component* GetComponent(const ComponentType& type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  static bool IsRemoved(const Component& c);
  bool HasMatch(const RequiredComponent& r, const Component* except) const;
  void PoseChanged();

  World* world_;
  Transform transform_{*this};
  std::string name_;
  std::string tag_ = "Untagged";
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when it enters the scene
  bool isTemplate_ = false;
  bool destroying_ = false;  // marked; destroyed at the end of the frame
  bool keepAcrossLoads_ = false;
  bool registered_ = false;    // in the world's registries (scene objects only)
  bool dormant_ = false;       // built in an open World::BuildScope; not in the scene yet
  uint64_t serial_ = 0;        // creation order across the world
  uint32_t tagIndex_ = 0;      // index in the world's registry for tag_
  uint32_t rootIndex_ = 0;     // index among the world's roots, while a root
  uint32_t poseWatchers_ = 0;  // WatchPose calls on this object and its descendants
};

}  // namespace vx
