/*
 * Owns the scene's objects and templates, moves components through their lifecycle and runs the
 * frame. A new object is entered in the registries, then either goes active at once or, inside a
 * BuildScope, waits dormant in a staged list until the outermost scope ends and EnterStaged runs
 * the creation hooks. Destroy just flags and queues; the hooks and the freeing happen in
 * DestroyMarked at the end of the frame. Hooks may build, destroy or reparent in the middle of a
 * loop, so the loops around them go by index, hold weak handles or work on lists moved aside.
 * Look-ups and ticks read the same registries, which are compacted after the destruction step.
 */
#include "engine/core/World.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/TreeWalk.h"

#include <cxxabi.h>
#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

// Active in the hierarchy: this and every ancestor active, none of them dormant or a template.
bool ComputeActive(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (!o->ActiveSelf() || o->IsTemplate()) return false;
  return true;
}

// Redirects references inside a freshly copied tree. A pointer to something that was copied
// becomes the pointer to its copy; others come back unchanged, so references leading out of the
// tree still reach the original target and null stays null. It keeps references to the two maps,
// which must outlive it.
class CopyRemap final : public RefRemap {
 public:
  CopyRemap(const std::map<const SceneObject*, SceneObject*>& objects,
            const std::map<const Component*, Component*>& components)
      : objects_(objects), components_(components) {}
  SceneObject* Map(SceneObject* object) const override {
    auto it = objects_.find(object);
    return it == objects_.end() ? object : it->second;
  }
  Component* Map(Component* component) const override {
    auto it = components_.find(component);
    return it == components_.end() ? component : it->second;
  }

 private:
  const std::map<const SceneObject*, SceneObject*>& objects_;
  const std::map<const Component*, Component*>& components_;
};

}  // namespace

World::World() = default;

World::~World() {
  // Destroy hooks run while the subsystems they talk to still exist.
  while (!roots_.empty()) DestroyImmediate(*roots_.back());
  while (!templates_.empty()) DestroyImmediate(*templates_.back());
  // Pending calls and routines are dropped while the subsystems still exist; the subsystems then
  // go in reverse order of adding.
  calls_.Clear();
  routines_.Clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
}

void World::Adopt(std::unique_ptr<Subsystem> subsystem, const std::type_info& type) {
  // A second one would run every phase twice and hide the first from Get.
  VX_ASSERT(!subsystemsByType_.contains(std::type_index(type)));
  // The map holds a plain pointer for look-up by type, while the vector owns the subsystem and
  // fixes the phase order.
  subsystemsByType_[std::type_index(type)] = subsystem.get();
  subsystems_.push_back(std::move(subsystem));
}

Subsystem& World::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
  // Taken before the move: the unique_ptr changes hands but the subsystem stays where it is, so
  // the reference remains good. typeid on it yields the dynamic type, which Get<T> must name
  // exactly to find it.
  Subsystem& added = *subsystem;
  Adopt(std::move(subsystem), typeid(added));
  return added;
}

void World::MissingSubsystem(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
  // message falls back to the raw type name.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  throw std::logic_error(fmt::format("this world has no {}: build it with vx::BuildWorld, which adds every subsystem",
                                     status == 0 && readable ? readable.get() : type.name()));
}

void World::AddPoseListener(PoseListener& listener) {
  // Adding a listener twice leaves one entry, so it hears of a change once.
  if (std::find(poseListeners_.begin(), poseListeners_.end(), &listener) == poseListeners_.end())
    poseListeners_.push_back(&listener);
}

void World::RemovePoseListener(PoseListener& listener) { std::erase(poseListeners_, &listener); }

void World::PoseChanged(SceneObject& object) {
  // A listener must not add or remove listeners from inside this call, since that would invalidate
  // the loop's iterators.
  for (PoseListener* l : poseListeners_) l->PoseChanged(object);
}

// ---- objects ----------------------------------------------------------------

SceneObject* World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
  // A template's children are templates too, whatever the caller asked for.
  const bool asTemplate = isTemplate || (parent && parent->IsTemplate());
  auto owned = std::make_unique<SceneObject>(*this, std::move(name), asTemplate);
  SceneObject* object = owned.get();
  // Objects and components draw from one counter, so a serial tells creation order across both.
  object->serial_ = nextSerial_++;
  object->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    AttachRoot(std::move(owned));
  // Templates stop here: they are not registered, counted, staged or made active, so look-ups and
  // ticks do not meet them.
  if (asTemplate) return object;
  Register(*object);
  // A dormant object gets its active flag later, in EnterStaged. One made under a dormant parent
  // waits as well, so that it does not go active ahead of its parent.
  if (Building() || (parent && parent->dormant_)) {
    object->dormant_ = true;
    staged_.push_back(object);
  } else {
    object->activeInHierarchy_ = ComputeActive(*object);
  }
  return object;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject* World::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

void World::AttachRoot(std::unique_ptr<SceneObject> object) {
  auto& list = object->isTemplate_ ? templates_ : roots_;
  // Remembering the slot lets DetachFromOwner find a root without a search.
  object->rootIndex_ = static_cast<uint32_t>(list.size());
  list.push_back(std::move(object));
}

// Hands ownership to the caller. Erasing a child keeps its siblings in order at linear cost,
// whereas removing a root moves the last root into the gap: taking B from A, B, C, D leaves A, D,
// C, with D's rootIndex_ set to 1.
std::unique_ptr<SceneObject> World::DetachFromOwner(SceneObject& object) {
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
  }
  // Roots and template roots: swap-remove keeps this O(1).
  auto& list = object.isTemplate_ ? templates_ : roots_;
  auto it = list.begin() + object.rootIndex_;
  owned = std::move(*it);
  // When the object is itself last, its slot has just been emptied, and writing rootIndex_ through
  // it would dereference null.
  if (it != list.end() - 1) {
    *it = std::move(list.back());
    (*it)->rootIndex_ = static_cast<uint32_t>(it - list.begin());
  }
  list.pop_back();
  return owned;
}

SceneObject* World::CloneTree(const SceneObject& original, SceneObject* parent,
                              std::map<const SceneObject*, SceneObject*>& objects,
                              std::map<const Component*, Component*>& components) {
  // Asking for a non-template makes the copy of a template a live object, unless the new parent is
  // a template. Copy holds a BuildScope open around this, so no hook sees a half-filled tree.
  SceneObject* copy = NewObject(original.Name(), parent, false);
  objects[&original] = copy;
  copy->activeSelf_ = original.activeSelf_;
  copy->SetTag(original.Tag());
  const Transform& from = original.GetTransform();
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  for (const auto& c : original.Components()) {
    // A component being destroyed is not copied and gets no map entry, so references to it are
    // left as they are.
    if (c->destroying_) continue;
    Component* clone = copy->AdoptComponent(c->Type().clone(*c));
    components[c.get()] = clone;
  }
  for (size_t i = 0; i < original.ChildCount(); ++i) CloneTree(original.Child(i), copy, objects, components);
  return copy;
}

SceneObject* World::Copy(const SceneObject& original, SceneObject* parent) {
  // Holds the creation hooks back until the references are remapped. Remapping waits for the whole
  // tree because a field may point at a component that is cloned later.
  BuildScope scope(*this);
  std::map<const SceneObject*, SceneObject*> objects;
  std::map<const Component*, Component*> components;
  SceneObject* copy = CloneTree(original, parent, objects, components);
  const CopyRemap remap(objects, components);
  for (const auto& [from, to] : components) {
    const ComponentType& type = to->Type();
    RemapRecord(type.layout, type.record(*to), remap);
  }
  return copy;
}

SceneObject* World::Copy(const SceneObject& original, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  // Keeps the hooks waiting until the world pose is set. Called outside a build, the depth goes 1
  // here, 2 in the inner Copy, back to 1 when that returns, and 0 at the end of this scope, which
  // is when the hooks run.
  BuildScope scope(*this);
  SceneObject* copy = Copy(original, parent);
  copy->GetTransform().SetPosition(position);
  copy->GetTransform().SetRotation(rotation);
  return copy;
}

void World::Destroy(SceneObject& object, double delay) {
  if (delay > 0.0) {
    // Due in game time, so the time scale stretches the wait: a delay of 2 asked for at time 10
    // falls due at 12, which takes 4 unscaled seconds at scale 0.5. Until then the object is not
    // flagged and behaves as usual.
    timedDestroys_.push_back({Weak<SceneObject>(&object), time_.time + delay});
    return;
  }
  if (object.destroying_) return;
  // Flagging the subtree hides it from look-ups and ticks for the rest of the frame. Queuing the
  // top object is enough, as destroying it takes the children along.
  ForEachInTree(object, [](SceneObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
  });
  markedObjects_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  // A component that another one on the same object requires is kept, and the refusal is logged.
  if (const Component* needs = component.Object().RequiredBy(component)) {
    LogError("cannot destroy {} on \"{}\": {} requires it", component.Type().name, component.Object().Name(),
             needs->Type().name);
    return;
  }
  component.destroying_ = true;
  markedComponents_.push_back(&component);
}

// For A with children B and C, and D under B, the destroy hooks run A, B, D, C and the
// unregistering D, B, C, A.
void World::DestroyTree(SceneObject& object) {
  // Destroy hooks parents first, unregistering children first; walked with a
  // stack of its own so that deep chains do not overflow the call stack.
  struct Step {
    SceneObject* object;
    size_t nextChild;
  };
  auto enter = [this](SceneObject& o) {
    // By index, with the size read again on each turn, because a hook may add components to this
    // object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      c.destroying_ = true;
      // A live component gets OnDisable before OnDestroy. One that was not created gets neither
      // hook, which is how an abandoned build goes away silently.
      GoDormant(c);
      if (c.created_) c.OnDestroy();
    }
    o.destroying_ = true;
  };
  enter(object);
  std::vector<Step> stack{{&object, 0}};
  while (!stack.empty()) {
    Step& top = stack.back();
    if (top.nextChild < top.object->ChildCount()) {
      // nextChild moves on before the push, because push_back may reallocate the stack and leave
      // `top` dangling; nothing may use `top` after it.
      SceneObject& child = top.object->Child(top.nextChild++);
      enter(child);
      stack.push_back({&child, 0});
      continue;
    }
    // Binds to the object itself, not to the stack entry that the next line removes.
    SceneObject& done = *top.object;
    stack.pop_back();
    for (auto& c : done.components_) Unregister(*c);
    Unregister(done);
  }
}

void World::DestroyImmediate(SceneObject& object) {
  VX_ASSERT(!ticking_);
  DestroyTree(object);
  // The hooks have run while the object was still in its tree. Leaving this scope frees it, and
  // its children with it, since parents own them.
  std::unique_ptr<SceneObject> owned = DetachFromOwner(object);
}

void World::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  // Set on the root because DestroyLoadedScene looks at roots and template roots alone.
  root->keepAcrossLoads_ = true;
}

void World::DestroyLoadedScene() {
  // Collected first, because each removal reorders the root lists.
  std::vector<SceneObject*> doomed;
  for (const auto& r : roots_)
    if (!r->keepAcrossLoads_) doomed.push_back(r.get());
  for (const auto& t : templates_)
    if (!t->keepAcrossLoads_) doomed.push_back(t.get());
  for (SceneObject* o : doomed) DestroyImmediate(*o);
  pendingStart_.clear();
}

void World::DestroyMarked() {
  // The small tolerance absorbs rounding in the summed time. Destroy is called here without a
  // delay, so it marks the object and does not grow the vector being walked.
  for (auto& t : timedDestroys_)
    if (SceneObject* o = t.object.Get(); o && t.due <= time_.time + 1e-9) {
      Destroy(*o);
      t.object.Reset();
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });

  // Destroy hooks may mark more; keep going until nothing is left.
  while (!markedObjects_.empty() || !markedComponents_.empty()) {
    // Moved aside so that marks made by hooks land in an empty list and are handled in the next
    // round; the clear is needed because a moved-from vector has no guaranteed content.
    auto components = std::move(markedComponents_);
    markedComponents_.clear();
    for (auto& weak : components) {
      Component* c = weak.Get();
      // An earlier hook in this round may already have destroyed it.
      if (!c) continue;
      SceneObject& owner = c->Object();
      GoDormant(*c);
      if (c->created_) c->OnDestroy();
      Unregister(*c);
      auto& list = owner.components_;
      std::erase_if(list, [&](const auto& p) { return p.get() == c; });
    }
    auto objects = std::move(markedObjects_);
    markedObjects_.clear();
    for (auto& weak : objects)
      if (SceneObject* o = weak.Get()) DestroyImmediate(*o);
  }
  // Runs outside the tick loops, whose slot indexes would shift if entries moved beneath them.
  Compact();
}

// ---- registries ---------------------------------------------------------------

void World::Register(SceneObject& object) {
  byTag_[object.tag_].Insert(&object, object.tagIndex_);
  object.registered_ = true;
  ++objectCount_;
}

void World::Unregister(SceneObject& object) {
  if (!object.registered_) return;
  auto it = byTag_.find(object.tag_);
  if (it != byTag_.end()) it->second.Erase(object.tagIndex_);
  --objectCount_;
  object.registered_ = false;
}

void World::OnTagChanged(SceneObject& object, const std::string& oldTag) {
  if (!object.registered_) return;
  // object.tag_ already holds the new tag here. The old entry must go first, because inserting
  // reuses tagIndex_ for the new slot.
  byTag_[oldTag].Erase(object.tagIndex_);
  byTag_[object.tag_].Insert(&object, object.tagIndex_);
}

void World::OnComponentAdded(Component& c) {
  SceneObject& object = c.Object();
  c.serial_ = nextSerial_++;
  if (object.isTemplate_) return;
  const ComponentType& type = c.Type();
  // Type ids index this vector directly: the first component of id 7 grows a vector of 3 to 8.
  // ComponentView points at the vector and keeps the id, so growth does not leave it pointing at a
  // moved registry.
  if (byType_.size() <= type.id) byType_.resize(type.id + 1);
  byType_[type.id].Insert(&c, c.typeIndex_);
  if (type.ticks) tickers_[type.priority].Insert(&c, c.tickIndex_);
  if (type.lateTicks) lateTickers_[type.priority].Insert(&c, c.lateTickIndex_);
  if (object.dormant_ || Building()) {
    if (!object.dormant_) staged_.push_back(&object);  // a live object gaining a component mid-build
    return;
  }
  // On an inactive object, creation waits until ActivationChanged finds the object active.
  if (object.activeInHierarchy_) Create(c);
}

void World::Unregister(Component& c) {
  // Serials start at 1, so 0 can mark a component that is already out of the registries.
  if (c.Object().isTemplate_ || c.serial_ == 0) return;
  const ComponentType& type = c.Type();
  byType_[type.id].Erase(c.typeIndex_);
  if (type.ticks) tickers_[type.priority].Erase(c.tickIndex_);
  if (type.lateTicks) lateTickers_[type.priority].Erase(c.lateTickIndex_);
  // Pending calls and routines end with the component, so they cannot run on it once it is freed.
  calls_.Cancel(c);
  routines_.StopAll(c);
  c.serial_ = 0;  // never unregistered twice
}

void World::Compact() {
  // Each lambda picks the index field belonging to that registry; a component can sit in three at
  // once, with a separate slot number in each.
  for (auto& r : byType_) r.Compact([](Component& c) -> uint32_t& { return c.typeIndex_; });
  for (auto& [p, r] : tickers_) r.Compact([](Component& c) -> uint32_t& { return c.tickIndex_; });
  for (auto& [p, r] : lateTickers_) r.Compact([](Component& c) -> uint32_t& { return c.lateTickIndex_; });
  for (auto& [t, r] : byTag_) r.Compact([](SceneObject& o) -> uint32_t& { return o.tagIndex_; });
}

Component* World::FindFirst(const ComponentType& type) const {
  // An id past the end means no component of this type has been registered in this world.
  if (type.id >= byType_.size()) return nullptr;
  const Registry<Component>& r = byType_[type.id];
  for (size_t i = 0; i < r.SlotCount(); ++i) {
    Component* c = r.SlotAt(i);
    if (c && !c->destroying_ && c->Object().activeInHierarchy_) return c;
  }
  return nullptr;
}

std::vector<Component*> World::FindAll(const ComponentType& type) const {
  // The result is a snapshot, so the caller may create or destroy components while walking it,
  // though its pointers may go stale if they are freed.
  std::vector<Component*> out;
  if (type.id >= byType_.size()) return out;
  const Registry<Component>& r = byType_[type.id];
  for (size_t i = 0; i < r.SlotCount(); ++i) {
    Component* c = r.SlotAt(i);
    if (c && !c->destroying_ && c->Object().activeInHierarchy_) out.push_back(c);
  }
  return out;
}

ObjectView World::ObjectsWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  // An unknown tag gets an empty registry, so the view has something to point at and will show
  // objects tagged later. std::map does not move its nodes, so the pointer survives further tags;
  // byTag_ is mutable for the sake of this insert.
  if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), Registry<SceneObject>{}).first;
  return ObjectView(&it->second);
}

SceneObject* World::FirstWithTag(std::string_view tag) const {
  ObjectView view = ObjectsWithTag(tag);
  auto it = view.begin();
  return it == view.end() ? nullptr : &*it;
}

SceneObject* World::FindObjectByName(std::string_view name) const {
  SceneObject* found = nullptr;
  for (const auto& r : roots_) {
    ForEachInTree(*r, [&](SceneObject& o) {
      // ForEachInTree cannot be stopped early, so testing `found` keeps the first match in
      // depth-first order; the break below saves walking the remaining roots.
      if (!found && o.name_ == name && o.activeInHierarchy_ && !o.destroying_) found = &o;
    });
    if (found) break;
  }
  return found;
}

// ---- lifecycle ------------------------------------------------------------------

void World::Create(Component& c) {
  if (c.created_ || c.destroying_) return;
  // Set before the hook, so that a nested call made from OnCreate does not run it again.
  c.created_ = true;
  c.OnCreate();
  // Tested after OnCreate, which may have disabled or destroyed the component or deactivated its
  // object.
  if (c.enabled_ && c.Object().activeInHierarchy_ && !c.destroying_) GoLive(c);
}

void World::GoLive(Component& c) {
  if (c.live_ || !c.created_) return;
  c.live_ = true;
  c.OnEnable();
  // OnStart waits for RunStarts. Going live, dormant and live again before that queues the
  // component twice, and started_ makes the second entry harmless.
  if (!c.started_) pendingStart_.push_back(&c);
}

void World::GoDormant(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.OnDisable();
}

void World::ActivationChanged(SceneObject& object) {
  if (object.isTemplate_ || object.dormant_) return;
  // First settle every flag in the subtree, then run hooks: a hook may change the tree.
  // Each object's chain (itself and its ancestors active, none a template)
  // follows from its parent's, so the walk is linear however deep the tree.
  std::vector<Weak<SceneObject>> changed;
  std::vector<std::pair<SceneObject*, bool>> stack{{&object, ComputeActive(object)}};
  while (!stack.empty()) {
    auto [o, chain] = stack.back();
    stack.pop_back();
    // An object being destroyed counts as inactive, yet `chain` goes on to its children without
    // that; they carry their own destroying_ flag.
    const bool active = !o->destroying_ && chain;
    if (active != o->activeInHierarchy_) {
      o->activeInHierarchy_ = active;
      changed.push_back(o);
    }
    // Pushed in reverse so that the first child is popped first and siblings are handled in order.
    for (size_t i = o->ChildCount(); i-- > 0;) {
      SceneObject& child = o->Child(i);
      stack.emplace_back(&child, chain && child.activeSelf_ && !child.isTemplate_);
    }
  }
  for (auto& weak : changed) {
    SceneObject* o = weak.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // The flag is read again for each component, because an earlier hook may have switched the
      // object back.
      if (o->activeInHierarchy_) {
        if (!c.created_)
          Create(c);
        else if (c.enabled_)
          GoLive(c);
      } else {
        GoDormant(c);
      }
    }
  }
}

// Remembers how long the staged list was, so that abandoning an inner scope spares the outer one's
// work: with 3 entries staged before and 2 since, only entries 3 and 4 are taken out.
World::BuildScope::BuildScope(World& world) : world_(world), firstStaged_(world.staged_.size()) {
  ++world_.buildDepth_;
}

void World::BuildScope::Abandon() { abandoned_ = true; }

World::BuildScope::~BuildScope() {
  --world_.buildDepth_;
  if (abandoned_) {
    // Nothing built here has run a hook; take it all out again.
    std::vector<Weak<SceneObject>> staged(world_.staged_.begin() + static_cast<std::ptrdiff_t>(firstStaged_),
                                          world_.staged_.end());
    world_.staged_.resize(firstStaged_);
    for (auto& weak : staged) {
      SceneObject* o = weak.Get();
      if (!o) continue;
      if (o->dormant_) {
        // Destroys just the topmost dormant objects; their descendants go with them, and the weak
        // handles to those then read null.
        if (!o->parent_ || !o->parent_->dormant_) world_.DestroyImmediate(*o);
      } else {
        // A live object that gained components during the build loses them again.
        std::erase_if(o->components_, [&](const auto& c) {
          if (c->created_) return false;
          world_.Unregister(*c);
          return true;
        });
      }
    }
    return;
  }
  // An inner scope leaves its objects staged for the outermost one to enter.
  if (world_.buildDepth_ > 0) return;
  world_.EnterStaged();
}

void World::EnterStaged() {
  // Moved aside because a creation hook may open a BuildScope of its own, whose end calls this
  // method again with a fresh list.
  auto staged = std::move(staged_);
  staged_.clear();
  std::vector<Component*> components;
  // Parents are staged before their children (a child is made under an
  // existing parent), so a child's flag follows from its parent's: linear for
  // a chain of any depth. A parent still dormant (moved under a later object)
  // or being destroyed is walked up instead.
  for (auto& weak : staged) {
    SceneObject* o = weak.Get();
    if (!o) continue;
    const SceneObject* parent = o->parent_;
    bool chain;
    if (!parent)
      chain = o->activeSelf_ && !o->isTemplate_;
    else if (!parent->dormant_ && !parent->destroying_)
      chain = parent->activeInHierarchy_ && o->activeSelf_ && !o->isTemplate_;
    else
      chain = ComputeActive(*o);
    // Flags are settled for the whole batch before the first hook runs, so a hook sees the other
    // new objects in their final state.
    o->activeInHierarchy_ = !o->destroying_ && chain;
    o->dormant_ = false;
  }
  for (auto& weak : staged) {
    SceneObject* o = weak.Get();
    if (!o) continue;
    for (auto& c : o->components_)
      if (!c->created_) components.push_back(c.get());
  }
  // Creation order of the type comes first, then age: order 0 with serial 9 runs before order 10
  // with serial 3.
  std::sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
    const int orderA = a->Type().creationOrder, orderB = b->Type().creationOrder;
    return orderA != orderB ? orderA < orderB : a->serial_ < b->serial_;
  });
  // A live object is staged once per component it gains, so its components can be listed several
  // times. Serials are unique, so the sort has put repeats side by side, as std::unique needs.
  components.erase(std::unique(components.begin(), components.end()), components.end());
  // Weak handles, since a hook may destroy components that are still waiting their turn.
  std::vector<Weak<Component>> order(components.begin(), components.end());
  for (auto& weak : order)
    if (Component* c = weak.Get(); c && c->Object().activeInHierarchy_) Create(*c);
}

// ---- frame loop -------------------------------------------------------------------

void World::RunStarts() {
  // The list may grow while OnStart runs, and a component that goes live there is started in this
  // same pass. An entry that is not live is dropped, and GoLive queues it again when it is next
  // enabled.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (c && c->live_ && !c->started_ && !c->destroying_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  pendingStart_.clear();
}

void World::RunTicks(bool late) {
  // Lower priority numbers run first, following the map's order.
  for (auto& [priority, list] : late ? lateTickers_ : tickers_) {
    for (size_t i = 0; i < list.SlotCount(); ++i) {
      Component* c = list.SlotAt(i);
      // A component added during a tick may be reached by this loop but is not started yet, so it
      // is passed over until RunStarts has run in the next frame.
      if (!c || !c->live_ || !c->started_ || c->destroying_) continue;
      if (late)
        c->LateTick();
      else
        c->Tick();
    }
  }
}

void World::Frame(float unscaledDeltaTime) {
  inFrame_ = true;
  time_.unscaledDeltaTime = unscaledDeltaTime;
  // With a scale of 0.5, a step of 0.02 advances game time by 0.01. At scale 0 game time stands
  // still, but the phases and ticks still run, with a deltaTime of 0.
  time_.deltaTime = unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += unscaledDeltaTime;
  time_.time += time_.deltaTime;

  // By index: a phase may add a subsystem (tests do), which then joins at once.
  const auto forEachSubsystem = [this](auto&& phase) {
    for (size_t i = 0; i < subsystems_.size(); ++i) phase(*subsystems_[i]);
  };
  forEachSubsystem([this](Subsystem& s) { s.BeginFrame(*this); });  // 1
  ticking_ = true;
  forEachSubsystem([this](Subsystem& s) { s.ReadInput(*this); });                     // 2
  RunStarts();                                                                        // 3
  forEachSubsystem([this](Subsystem& s) { s.StepPhysics(*this, time_.deltaTime); });  // 4
  RunTicks(false);                                                                    // 5
  calls_.RunDue(time_.time);                                                          // 6
  routines_.ResumeDue(time_.frameCount, time_.time);
  forEachSubsystem([this](Subsystem& s) { s.StepTweens(*this, time_.deltaTime); });  // 7
  RunTicks(true);                                                                    // 8
  // Must be false before DestroyMarked, whose call to DestroyImmediate asserts it.
  ticking_ = false;
  forEachSubsystem([this](Subsystem& s) { s.Present(*this); });  // 9
  // Comes after Present, so objects marked during the ticks still exist while the subsystems
  // present the frame.
  DestroyMarked();                                               // 10
  ++time_.frameCount;
  inFrame_ = false;
}

void World::Draw() {
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Draw(*this);
}

}  // namespace vx
