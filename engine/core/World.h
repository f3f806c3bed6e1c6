// engine/core — scene objects, transforms, components, the frame loop, delayed
// calls, routines, event lists, weak handles, random numbers and the error log.
// Depends on engine/math, fmt and nlohmann-json; knows nothing of physics,
// rendering or scene files, which plug in as Subsystems.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ComponentView.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FrameTime.h"
#include "engine/core/ObjectView.h"
#include "engine/core/Registry.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace vx {

// Hears of moves of watched objects (SceneObject::WatchPose). `moved` is the
// object whose transform or parent changed; what moved with it is its subtree.
class PoseListener {
 public:
  virtual void PoseChanged(SceneObject& moved) = 0;

 protected:
  ~PoseListener() = default;
};

// The live scene and its frame loop. One world per running game (tests make
// their own). Everything runs on the thread that calls Frame().
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ------------------------------------------------------------
  // New objects are active; under a parent they share its template status.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template root: copied at run time, never part of the scene itself.
  SceneObject* CreateTemplate(std::string name);
  // Deep copy of an object tree with its components and field values; references
  // inside the copied tree point at the copy. The copy is a root (or a child of
  // `parent`) at the given world pose, and its creation hooks run before this returns.
  SceneObject* Copy(const SceneObject& original, const Vec3& position, const Quat& rotation,
                    SceneObject* parent = nullptr);
  // Copy keeping the original's local pose.
  SceneObject* Copy(const SceneObject& original, SceneObject* parent = nullptr);
  // Marks for destruction at the end of this frame (or after `delay` seconds of game time).
  void Destroy(SceneObject& object, double delay = 0.0);
  void Destroy(Component& component);
  // Destroys at once, running the destroy hooks. Not for use while the world
  // ticks (Ticking()): the object may be the one whose code is running.
  void DestroyImmediate(SceneObject& object);
  // The object's root survives scene loads (DestroyLoadedScene leaves it).
  void KeepAcrossLoads(SceneObject& object);
  // Destroys every root object and template not kept across loads.
  void DestroyLoadedScene();

  // ---- look-ups (served from registries; cost does not grow with the scene) ---
  // First component of exactly type T on an object active in the hierarchy.
  template <class T>
  T* FindFirst() const {
    return static_cast<T*>(FindFirst(T::StaticType()));
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (Component* c : FindAll(T::StaticType())) out.push_back(static_cast<T*>(c));
    return out;
  }
  // A live view of what FindAll<T>() would return, at no cost until walked.
  template <class T>
  ComponentView<T> ComponentsOf() const {
    return ComponentView<T>(&byType_, T::StaticType().id);
  }
  Component* FindFirst(const ComponentType& type) const;
  std::vector<Component*> FindAll(const ComponentType& type) const;
  // Active objects with the tag, in creation order.
  ObjectView ObjectsWithTag(std::string_view tag) const;
  SceneObject* FirstWithTag(std::string_view tag) const;
  // Linear search by name among active objects (tools and the runner, not per frame).
  SceneObject* FindObjectByName(std::string_view name) const;
  size_t ObjectCount() const { return objectCount_; }
  size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(size_t i) const { return *roots_[i]; }
  size_t TemplateCount() const { return templates_.size(); }
  SceneObject& Template(size_t i) const { return *templates_[i]; }

  // ---- building ------------------------------------------------------------
  // While a build scope lives, new objects and components stay dormant (no hooks)
  // so that fields and references can be filled in; when the outermost scope
  // ends, every object built in it enters the scene and creation hooks run in
  // creation order. Abandon() instead destroys what was built, without hooks.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    void Abandon();

   private:
    World& world_;
    size_t firstStaged_;
    bool abandoned_ = false;
  };

  // ---- frame loop ------------------------------------------------------------
  // Runs one step of the game's logic, `unscaledDeltaTime` seconds long, in
  // the fixed order of docs/frame.md. A displayed frame runs the steps its
  // time needs (StepClock), then Draw().
  void Frame(float unscaledDeltaTime);
  // Shows the state the last step left (the renderer's Draw), once per displayed frame.
  void Draw();
  const FrameTime& Time() const { return time_; }
  // True while Frame() runs; between frames Time().frameCount is the next frame's index.
  bool InFrame() const { return inFrame_; }
  // True from the input step to the late ticks (steps 2 to 8 of docs/frame.md),
  // while components' code runs on the world's schedule.
  bool Ticking() const { return ticking_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }

  // ---- subsystems ------------------------------------------------------------
  // Each phase calls the subsystems in the order they were added, so a world is
  // built by vx::BuildWorld (engine/world/WorldBuilder.h), which adds them in
  // phase order; tests that need only one or two add them here. One of each type.
  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *owned;
    Adopt(std::move(owned), typeid(T));
    return added;
  }
  // A subsystem made elsewhere (the runner's scripted calls), filed under its own type.
  Subsystem& AddSubsystem(std::unique_ptr<Subsystem> subsystem);
  // The subsystem T, or null when the world has none.
  template <class T>
  T* Get() const {
    auto it = subsystemsByType_.find(std::type_index(typeid(T)));
    return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The subsystem T, which the code calling it cannot do without: a world
  // built without it is a fault of whoever built it, so this throws
  // std::logic_error naming T rather than make one up.
  template <class T>
  T& Require() const {
    if (T* found = Get<T>()) return *found;
    MissingSubsystem(typeid(T));
  }
  // In the order they were added (the order of every phase).
  size_t SubsystemCount() const { return subsystems_.size(); }
  const Subsystem& SubsystemAt(size_t i) const { return *subsystems_[i]; }

  // Told of every change of a watched world pose (SceneObject::WatchPose).
  void AddPoseListener(PoseListener& listener);
  void RemovePoseListener(PoseListener& listener);

  DelayedCalls& Calls() { return calls_; }
  RoutineRunner& Routines() { return routines_; }

 private:
  friend class SceneObject;
  friend class Component;

  void Adopt(std::unique_ptr<Subsystem> subsystem, const std::type_info& type);
  [[noreturn]] static void MissingSubsystem(const std::type_info& type);
  SceneObject* NewObject(std::string name, SceneObject* parent, bool isTemplate);
  SceneObject* CloneTree(const SceneObject& original, SceneObject* parent,
                         std::map<const SceneObject*, SceneObject*>& objects,
                         std::map<const Component*, Component*>& components);
  void AttachRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> DetachFromOwner(SceneObject& object);
  void OnComponentAdded(Component& c);
  void OnTagChanged(SceneObject& object, const std::string& oldTag);
  void Register(SceneObject& object);
  void Unregister(SceneObject& object);
  void Unregister(Component& c);
  // Lifecycle transitions of one component.
  void Create(Component& c);
  void GoLive(Component& c);
  void GoDormant(Component& c);
  void ActivationChanged(SceneObject& object);
  void PoseChanged(SceneObject& object);
  void EnterStaged();
  void RunStarts();
  void RunTicks(bool late);
  void DestroyMarked();
  void DestroyTree(SceneObject& object);  // hooks and unregistering, parent first
  void Compact();
  bool Building() const { return buildDepth_ > 0; }

  FrameTime time_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  size_t objectCount_ = 0;
  uint64_t nextSerial_ = 1;

  std::vector<Registry<Component>> byType_;  // by ComponentType::id
  mutable std::map<std::string, Registry<SceneObject>, std::less<>> byTag_;
  std::map<int, Registry<Component>> tickers_;  // by priority
  std::map<int, Registry<Component>> lateTickers_;

  std::vector<Weak<Component>> pendingStart_;
  std::vector<Weak<SceneObject>> staged_;  // built in an open BuildScope
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool ticking_ = false;
  std::vector<Weak<SceneObject>> markedObjects_;
  std::vector<Weak<Component>> markedComponents_;
  struct TimedDestroy {
    Weak<SceneObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;

  DelayedCalls calls_;
  RoutineRunner routines_;
  std::vector<PoseListener*> poseListeners_;  // outlives the subsystems, which may be listeners
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::map<std::type_index, Subsystem*> subsystemsByType_;
};

}  // namespace vx
