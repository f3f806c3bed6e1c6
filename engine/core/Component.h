#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string_view>

namespace vx {

class Collider;
class ComponentType;
class SceneObject;
class Transform;
class World;
template <class T>
class TypeBuilder;

// Declares a component class's type information. Put it first in the class body;
// define the type with VX_DEFINE_COMPONENT(T) in the class's .cpp, next to
// `void T::Describe(vx::TypeBuilder<T>&)`, which lists the designer-set fields
// and bindable operations.
#define VX_COMPONENT(T)                                                     \
 public:                                                                    \
  static constexpr std::string_view kTypeName = #T;                         \
  static const ::vx::ComponentType& StaticType();                           \
  static void Describe(::vx::TypeBuilder<T>& type);                         \
  const ::vx::ComponentType& Type() const override { return StaticType(); } \
                                                                            \
 private:

// Behaviour attached to a scene object. The world calls the hooks below in the
// order written down in docs/frame.md:
//   OnCreate   once, when the object is first active in the scene
//   OnEnable   after OnCreate and whenever it becomes enabled and active again
//   OnStart    once, before its first Tick (the first frame it is enabled)
//   Tick       every frame while enabled and active (only if overridden)
//   LateTick   after every Tick and tween of the frame (only if overridden)
//   OnDisable  when it stops being enabled and active
//   OnDestroy  when it is destroyed (only if OnCreate ran)
// Contact hooks are called by the physics module after each fixed step.
class Component : public Trackable {
 public:
  Component() = default;
  // Copies keep designer-set state (the derived class's fields) and the enabled
  // flag, but none of the identity or lifecycle state.
  Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual const ComponentType& Type() const = 0;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  template <class T>
  T* GetComponent() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and created.
  bool IsActiveAndEnabled() const;
  bool Created() const { return created_; }
  bool Started() const { return started_; }
  // Marked for destruction at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  uint64_t Serial() const { return serial_; }

  // Delayed calls of this component's registered operations, in game time.
  void Invoke(std::string_view operation, double delay);
  void InvokeRepeating(std::string_view operation, double firstDelay, double interval);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Runs a routine of this component up to its first wait; it then resumes in the
  // routine phase of later frames and stops when this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnCollisionBegin(Collider& /*other*/) {}
  virtual void OnCollisionEnd(Collider& /*other*/) {}

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* object_ = nullptr;  // owner; set before any hook runs
  bool enabled_ = true;            // designer-set flag
  bool created_ = false;           // OnCreate ran
  bool started_ = false;           // OnStart ran
  bool live_ = false;              // inside OnEnable..OnDisable
  bool destroying_ = false;        // marked; destroyed at the end of the frame
  uint64_t serial_ = 0;            // creation order across the world
  uint32_t typeIndex_ = 0;         // index in the world's per-type registry
  uint32_t tickIndex_ = 0;         // index in the world's tick list, if it ticks
  uint32_t lateTickIndex_ = 0;     // index in the world's late-tick list, if it late-ticks
};

}  // namespace vx

#include "engine/core/SceneObject.h"

namespace vx {
template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
}  // namespace vx
