/*
 * Animates values over time: each tween or sequence is a record in a pool, and its slot also
 * indexes accessors_ and items_. Start fills a record and lists its slot in active_; appending
 * moves the slot from there to the sequence's items_. Step plays the listed slots through Play,
 * which reads the start value on a tween's first turn, then frees what has ended or been killed.
 * Getters and setters run in the middle of a step and may start, kill or clear tweens, so kills
 * only mark records, and records are indexed again after such calls.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

#include <cmath>

namespace vx {

namespace {

// Frame deltas summed in floating point drift by a few ulps; a tween this close
// to its end is done, so a 1 s tween at 60 frames per second ends on frame 60.
constexpr double kTimeEpsilon = 1e-6;

// NaN fails the comparison and infinity the isfinite test, so both become 0, which ends a tween on
// its first step.
float CheckedSeconds(float seconds, const char* what) {
  if (seconds >= 0.0f && std::isfinite(seconds)) return seconds;
  LogError("tween {} {} is not a finite number of seconds >= 0; using 0", what, seconds);
  return 0.0f;
}

// The signed difference to - from brought into [-180, 180).
float ShortestTurn(float from, float to) {
  // fmod keeps the sign of its first argument, hence the correction. From 350 to 10: -340 + 180 =
  // -160, which becomes 200, and 200 - 180 gives a turn of +20.
  float d = std::fmod(to - from + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

// Moves each start angle by whole turns so that a straight line to the target
// takes the shortest way; the target itself stays exact.
Vec4 ShortestStart(const Vec3& current, const Vec4& to) {
  // For 350 to 10 the start becomes -10, and the tween runs 20 degrees up to 10 instead of 340
  // down.
  return {to.x - ShortestTurn(current.x, to.x), to.y - ShortestTurn(current.y, to.y),
          to.z - ShortestTurn(current.z, to.z), 0.0f};
}

Vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec4 FromVec3(const Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }

SceneObject& ObjectOf(Trackable& target) { return static_cast<SceneObject&>(target); }

// Writes one coordinate and keeps the other two as they are now, so other
// tweens or code may drive them meanwhile.
void SetLocalAxis(Transform& t, int axis, float value) {
  Vec3 p = t.LocalPosition();
  p[axis] = value;
  t.SetLocalPosition(p);
}

}  // namespace

// ---- handles ------------------------------------------------------------------

TweenHandle::TweenHandle(Tweens& owner, uint32_t slot, uint32_t generation)
    : owner_(&owner), slot_(slot), generation_(generation) {}

void TweenHandle::Kill() const {
  if (Tweens* owner = owner_.Get()) owner->Kill(*this);
}

bool TweenHandle::IsRunning() const {
  const Tweens* owner = owner_.Get();
  if (!owner) return false;
  const auto* record = owner->Find(*this);
  return record && record->state == Tweens::State::Running;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  if (Tweens* owner = owner_.Get())
    owner->Append(*this, tween);
  else
    LogError("cannot append a tween to a sequence handle that refers to no sequence");
  return *this;
}

TweenSequence& TweenSequence::AppendWait(float seconds) {
  if (Tweens* owner = owner_.Get())
    owner->AppendWait(*this, seconds);
  else
    LogError("cannot append a wait to a sequence handle that refers to no sequence");
  return *this;
}

// ---- the pool -----------------------------------------------------------------

Tweens& Tweens::Of(World& world) { return world.Require<Tweens>(); }

uint32_t Tweens::Acquire() {
  if (freeHead_ != kNoSlot) {
    const uint32_t slot = freeHead_;
    freeHead_ = records_[slot].nextFree;
    return slot;
  }
  records_.emplace_back();
  accessors_.emplace_back();
  items_.emplace_back();
  return static_cast<uint32_t>(records_.size() - 1);
}

void Tweens::Release(uint32_t slot) {
  Record& r = records_[slot];
  if (r.kind == Kind::Sequence)
    for (const SequenceItem& item : items_[slot])
      if (item.tween != kNoSlot) Release(item.tween);
  // Raising the generation turns old handles away. 4294967295 wraps to 0, which means no tween in
  // a handle, so 1 follows it.
  const uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
  r = Record{};
  r.generation = generation;
  r.nextFree = freeHead_;
  freeHead_ = slot;
  accessors_[slot] = std::monostate{};
  items_[slot].clear();  // keeps its storage for the next sequence
}

Tweens::Record* Tweens::Find(const TweenHandle& handle) {
  // The owner test comes first: a slot number means nothing in another library's pool, and a
  // default handle has no owner.
  if (handle.owner_.Get() != this || handle.slot_ >= records_.size()) return nullptr;
  Record& r = records_[handle.slot_];
  return r.generation == handle.generation_ && r.state != State::Free ? &r : nullptr;
}

const Tweens::Record* Tweens::Find(const TweenHandle& handle) const { return const_cast<Tweens*>(this)->Find(handle); }

// Does not read the start value; Play does that when the tween's turn comes. `access` must hold
// the alternative that `kind` calls for, since ReadStart and Write fetch it with std::get, which
// throws on a mismatch.
TweenHandle Tweens::Start(Trackable* target, Kind kind, const Vec4& to, float duration, Ease ease, Accessor access) {
  const uint32_t slot = Acquire();
  Record& r = records_[slot];
  r.to = to;
  r.target = target;
  r.duration = CheckedSeconds(duration, "duration");
  r.ease = ease;
  r.kind = kind;
  r.state = State::Running;
  accessors_[slot] = std::move(access);
  active_.push_back(slot);
  return TweenHandle(*this, slot, r.generation);
}

// ---- starting -------------------------------------------------------------------

TweenHandle Tweens::To(Trackable& target, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration, Ease ease) {
  return Start(&target, Kind::Float, {end, 0.0f, 0.0f, 0.0f}, duration, ease,
               FloatAccess{std::move(get), std::move(set)});
}

TweenHandle Tweens::To(Trackable& target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                       const Vec3& end, float duration, Ease ease) {
  return Start(&target, Kind::Vector, FromVec3(end), duration, ease, Access<Vec3>{std::move(get), std::move(set)});
}

TweenHandle Tweens::To(Trackable& target, std::function<Color()> get, std::function<void(const Color&)> set,
                       const Color& end, float duration, Ease ease) {
  return Start(&target, Kind::Color, FromColor(end), duration, ease, Access<Color>{std::move(get), std::move(set)});
}

TweenHandle Tweens::MoveTo(Transform& transform, const Vec3& position, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::Position, FromVec3(position), duration, ease, {});
}

TweenHandle Tweens::MoveLocalTo(Transform& transform, const Vec3& localPosition, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::LocalPosition, FromVec3(localPosition), duration, ease, {});
}

TweenHandle Tweens::MoveLocalXTo(Transform& transform, float x, float duration, Ease ease) {
  // One-axis kinds keep their coordinate in x whichever axis they drive; ReadStart and Write
  // follow the same rule.
  return Start(&transform.Object(), Kind::LocalX, {x, 0.0f, 0.0f, 0.0f}, duration, ease, {});
}

TweenHandle Tweens::MoveLocalYTo(Transform& transform, float y, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::LocalY, {y, 0.0f, 0.0f, 0.0f}, duration, ease, {});
}

TweenHandle Tweens::MoveLocalZTo(Transform& transform, float z, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::LocalZ, {z, 0.0f, 0.0f, 0.0f}, duration, ease, {});
}

TweenHandle Tweens::RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::Rotation, FromVec3(eulerDegrees), duration, ease, {});
}

TweenHandle Tweens::RotateLocalTo(Transform& transform, const Vec3& eulerDegrees, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::LocalRotation, FromVec3(eulerDegrees), duration, ease, {});
}

TweenHandle Tweens::ScaleTo(Transform& transform, const Vec3& localScale, float duration, Ease ease) {
  return Start(&transform.Object(), Kind::LocalScale, FromVec3(localScale), duration, ease, {});
}

TweenSequence Tweens::NewSequence() {
  // The duration of 0 is never used, since Play hands sequences to PlaySequence; how long one
  // lasts comes from its items.
  return TweenSequence(Start(nullptr, Kind::Sequence, {}, 0.0f, kDefaultEase, {}));
}

// ---- sequences ------------------------------------------------------------------

void Tweens::Append(const TweenSequence& sequence, const TweenHandle& tween) {
  Record* seq = Find(sequence);
  if (!seq || seq->state != State::Running || seq->begun) {
    LogError("cannot append a tween to a sequence that has started playing, ended or been killed");
    return;
  }
  Record* r = Find(tween);
  if (!r || r->state != State::Running) {
    LogError("cannot append to a sequence a tween that has ended, been killed or belongs to another tween library");
    return;
  }
  if (r->kind == Kind::Sequence) {
    LogError("cannot append a sequence to a sequence");
    return;
  }
  if (r->owner != kNoSlot) {
    LogError("cannot append a tween that already belongs to a sequence");
    return;
  }
  // A tween that has begun already holds a start value and elapsed time, so it could not start
  // afresh at its place in the sequence.
  if (r->begun) {
    LogError("cannot append a tween that has already started playing; append tweens in the frame they are made");
    return;
  }
  r->owner = sequence.slot_;
  // It was started moments ago, so it sits at the end of the list.
  for (size_t i = active_.size(); i-- > 0;) {
    // Left in active_, the tween would be played by Step and again by its sequence.
    if (active_[i] == tween.slot_) {
      active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  items_[sequence.slot_].push_back({tween.slot_, 0.0f});
}

void Tweens::AppendWait(const TweenSequence& sequence, float seconds) {
  Record* seq = Find(sequence);
  if (!seq || seq->state != State::Running || seq->begun) {
    LogError("cannot append a wait to a sequence that has started playing, ended or been killed");
    return;
  }
  items_[sequence.slot_].push_back({kNoSlot, CheckedSeconds(seconds, "wait")});
}

// ---- killing ------------------------------------------------------------------

void Tweens::KillSlot(uint32_t slot) {
  // Only marks the record. The sweep at the end of Step releases it, so a setter can kill the
  // tween being played, or its sequence, while Play is still using the slots.
  Record& r = records_[slot];
  if (r.state != State::Running) return;
  r.state = State::Killed;
  if (r.kind == Kind::Sequence)
    for (const SequenceItem& item : items_[slot])
      if (item.tween != kNoSlot) KillSlot(item.tween);
}

void Tweens::Kill(const TweenHandle& handle) {
  if (Find(handle)) KillSlot(handle.slot_);
}

void Tweens::KillAll(const Trackable& target) {
  // Goes through the whole pool, not active_, to reach tweens inside sequences. Those still take
  // up their time, and the sequence itself plays on.
  for (Record& r : records_)
    if (r.state == State::Running && r.kind != Kind::Sequence && r.target.Get() == &target) r.state = State::Killed;
}

void Tweens::KillAll(const Transform& transform) { KillAll(transform.Object()); }

void Tweens::Clear() {
  if (stepping_) {
    // A setter cleared the library mid-step: stop everything now, and let the
    // step's own sweep free the records before the pool is reset.
    for (uint32_t slot = 0; slot < records_.size(); ++slot) KillSlot(slot);
    resetAfterStep_ = true;
    return;
  }
  // Tweens with an owner are left to the release of their sequence; releasing one twice would put
  // its slot on the free list twice, and two tweens could then share it.
  for (uint32_t slot = 0; slot < records_.size(); ++slot)
    if (records_[slot].state != State::Free && records_[slot].owner == kNoSlot) Release(slot);
  active_.clear();
  ResetPool();
}

void Tweens::ResetPool() {
  resetAfterStep_ = false;
  for (const Record& r : records_)
    if (r.state != State::Free) return;  // tweens started after a mid-step clear live on
  // Generations stay, so handles from before never match a new tween.
  freeHead_ = kNoSlot;
  for (uint32_t slot = static_cast<uint32_t>(records_.size()); slot-- > 0;) {
    records_[slot].nextFree = freeHead_;
    freeHead_ = slot;
    accessors_[slot] = std::monostate{};
    std::vector<SequenceItem>().swap(items_[slot]);
  }
  std::vector<uint32_t>().swap(active_);
}

size_t Tweens::RunningCount() const {
  size_t n = 0;
  // A sequence counts as one, because its tweens are not in active_; records marked since the last
  // sweep are left out.
  for (uint32_t slot : active_)
    if (records_[slot].state == State::Running) ++n;
  return n;
}

// ---- stepping -----------------------------------------------------------------

void Tweens::ReadStart(uint32_t slot, Trackable& target) {
  Vec4 from{0.0f};
  const Record& r = records_[slot];
  switch (r.kind) {
    case Kind::Float:
      from.x = std::get<FloatAccess>(accessors_[slot]).get();
      break;
    case Kind::Vector:
      from = FromVec3(std::get<Access<Vec3>>(accessors_[slot]).get());
      break;
    case Kind::Color:
      from = FromColor(std::get<Access<Color>>(accessors_[slot]).get());
      break;
    case Kind::Position:
      from = FromVec3(ObjectOf(target).GetTransform().Position());
      break;
    case Kind::LocalPosition:
      from = FromVec3(ObjectOf(target).GetTransform().LocalPosition());
      break;
    case Kind::LocalX:
      from.x = ObjectOf(target).GetTransform().LocalPosition().x;
      break;
    case Kind::LocalY:
      from.x = ObjectOf(target).GetTransform().LocalPosition().y;
      break;
    case Kind::LocalZ:
      from.x = ObjectOf(target).GetTransform().LocalPosition().z;
      break;
    case Kind::Rotation:
      // Worked out now and not in RotateTo, because it needs the current angles, which may change
      // before the tween's turn comes.
      from = ShortestStart(ObjectOf(target).GetTransform().Euler(), r.to);
      break;
    case Kind::LocalRotation:
      from = ShortestStart(ObjectOf(target).GetTransform().LocalEuler(), r.to);
      break;
    case Kind::LocalScale:
      from = FromVec3(ObjectOf(target).GetTransform().LocalScale());
      break;
    case Kind::Sequence:
      break;
  }
  records_[slot].from = from;  // re-indexed: a getter may have started tweens and grown the pool
}

// Elastic and back eases give progress outside 0 to 1, and the value follows: going from 0 to 10,
// progress 1.1 writes 11, with no clamp.
void Tweens::Write(uint32_t slot, Trackable& target, float progress) {
  const Record& r = records_[slot];
  // Weighted this way the value is exactly `from` at 0 and exactly `to` at 1.
  const Vec4 v = r.from * (1.0f - progress) + r.to * progress;
  const Vec3 v3(v);
  // Only the transform kinds have a scene object for a target.
  const auto pose = [&target]() -> Transform& { return ObjectOf(target).GetTransform(); };
  switch (r.kind) {
    case Kind::Float:
      std::get<FloatAccess>(accessors_[slot]).set(v.x);
      break;
    case Kind::Vector:
      std::get<Access<Vec3>>(accessors_[slot]).set(v3);
      break;
    case Kind::Color:
      std::get<Access<Color>>(accessors_[slot]).set(Color{v.x, v.y, v.z, v.w});
      break;
    case Kind::Position:
      pose().SetPosition(v3);
      break;
    case Kind::LocalPosition:
      pose().SetLocalPosition(v3);
      break;
    case Kind::LocalX:
      SetLocalAxis(pose(), 0, v.x);
      break;
    case Kind::LocalY:
      SetLocalAxis(pose(), 1, v.x);
      break;
    case Kind::LocalZ:
      SetLocalAxis(pose(), 2, v.x);
      break;
    case Kind::Rotation:
      pose().SetEuler(v3);
      break;
    case Kind::LocalRotation:
      pose().SetLocalEuler(v3);
      break;
    case Kind::LocalScale:
      pose().SetLocalScale(v3);
      break;
    case Kind::Sequence:
      break;
  }
}

// Plays a slot for deltaTime and returns -1 while it needs more time, or else the time it did not
// use, which PlaySequence hands to the next item. A 0.5 s tween at 0.48 s given 0.05 s returns
// 0.03.
double Tweens::Play(uint32_t slot, double deltaTime) {
  if (records_[slot].kind == Kind::Sequence) return PlaySequence(slot, deltaTime);
  Trackable* target = records_[slot].target.Get();
  // Killed or orphaned tweens inside a sequence still take their time.
  const bool writes = target && records_[slot].state == State::Running;
  if (!records_[slot].begun) {
    // Set before ReadStart, so a getter that tries to append this tween to a sequence is refused.
    records_[slot].begun = true;
    if (writes) ReadStart(slot, *target);
  }
  // Taken only now, since the getter called by ReadStart may have grown the pool.
  Record& r = records_[slot];
  r.elapsed += deltaTime;
  double leftover = -1.0;
  float fraction = 1.0f;
  // With a duration of 0 and a deltaTime that is not negative this passes at once, so nothing is
  // divided by zero and the whole deltaTime is left over. At 0.9999995 s a 1 s tween ends too,
  // with 0 left.
  if (r.elapsed >= r.duration - kTimeEpsilon) {
    leftover = r.elapsed > r.duration ? r.elapsed - r.duration : 0.0;
  } else {
    fraction = static_cast<float>(r.elapsed / r.duration);
  }
  const Ease ease = r.ease;
  if (writes) Write(slot, *target, ApplyEase(ease, fraction));
  return leftover;
}

// Spends deltaTime item by item, so one step may finish several. With a 0.1 s wait before a tween,
// a first step of 0.25 s uses 0.1 on the wait and gives the tween 0.15. An empty sequence returns
// all of deltaTime and ends at once.
double Tweens::PlaySequence(uint32_t slot, double deltaTime) {
  records_[slot].begun = true;
  double left = deltaTime;
  // Indices, not references: a setter may start tweens and grow the pool.
  while (records_[slot].cursor < items_[slot].size()) {
    if (records_[slot].state != State::Running) return -1.0;  // killed by a setter
    const SequenceItem item = items_[slot][records_[slot].cursor];
    if (item.tween == kNoSlot) {
      Record& r = records_[slot];
      r.elapsed += left;
      if (r.elapsed < item.wait - kTimeEpsilon) return -1.0;
      left = r.elapsed > item.wait ? r.elapsed - item.wait : 0.0;
      r.elapsed = 0.0;
    } else {
      left = Play(item.tween, left);
      if (left < 0.0) return -1.0;
      if (records_[item.tween].state == State::Running) records_[item.tween].state = State::Ended;
    }
    ++records_[slot].cursor;
  }
  return left;
}

// Works in two passes: the first plays and only marks states, the second sweeps, so no slot is
// released or reused while the first is still walking active_.
void Tweens::Step(float deltaTime) {
  if (stepping_) {
    LogError("the tween library was stepped from inside its own step; ignored");
    return;
  }
  stepping_ = true;
  // Tweens started by getters and setters during this step wait for the next.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t slot = active_[i];
    Record& r = records_[slot];
    if (r.state != State::Running) continue;
    if (r.kind != Kind::Sequence && !r.target.Get()) {
      r.state = State::Ended;  // the target is gone: end without a word
      continue;
    }
    // The state is read again through the index: a setter may have grown the pool or killed this
    // slot, and a killed one keeps its mark.
    if (Play(slot, deltaTime) >= 0.0 && records_[slot].state == State::Running) records_[slot].state = State::Ended;
  }
  size_t kept = 0;
  // Goes over the whole list, including tweens added during the step. Survivors move to the front
  // in their old order, and kept never passes the entry being read.
  for (const uint32_t slot : active_) {
    if (records_[slot].state == State::Running)
      active_[kept++] = slot;
    else
      Release(slot);
  }
  active_.resize(kept);
  stepping_ = false;
  // Runs only after the sweep, when the tweens killed by a mid-step Clear have been freed; before
  // it, ResetPool would find them and return.
  if (resetAfterStep_) ResetPool();
}

}  // namespace vx
