// engine/tween — value tweens: eased changes of floats, vectors, colours and
// transform poses over time, sequences of tweens and waits, handles to kill
// them. The library is a Subsystem that advances every tween once per frame in
// the tween phase (frame step 7). Depends on engine/core (Subsystem, weak
// handles, Transform), engine/math and tweeny's easing curves (in Ease.cpp
// only). It does not loop, yoyo, call back on completion or know any renderer
// or widget: those properties are tweened through a getter and a setter.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

namespace vx {

class Transform;
class World;

// The kinds of value a getter/setter tween drives.
template <class V>
concept TweenValue = std::same_as<V, float> || std::same_as<V, Vec3> || std::same_as<V, Color>;

// Every tween belongs to a target, a Trackable (component, scene object or
// asset): it reads and writes its property only while the target lives, and
// ends silently when the target is destroyed. Getters and setters given here
// must touch nothing that can die before their target.
//
// A tween reads its start value when it begins: at its first step (the tween
// phase of the frame it was made in, when made before that phase), or, inside a
// sequence, when its turn comes. A duration of 0 reaches the target at the
// first step. Tweens step in the order they were started, so of two tweens of
// one property the later one's value stands at the end of each frame.
class Tweens final : public Subsystem, public Trackable {
 public:
  Tweens() = default;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The world's tween library (World::Require: a world without one is a fault
  // of whoever built it, never made up here).
  static Tweens& Of(World& world);

  // ---- through a getter and a setter --------------------------------------
  TweenHandle To(Trackable& target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration, Ease ease = kDefaultEase);
  TweenHandle To(Trackable& target, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end,
                 float duration, Ease ease = kDefaultEase);
  TweenHandle To(Trackable& target, std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
                 float duration, Ease ease = kDefaultEase);

  // A public float, Vec3 or Color field of the target itself, e.g.
  // To(follower, &CameraFollower::FollowSpeed, 1.2f, 2.0f). Vectors move
  // component by component as plain numbers (Euler angles too: 350 to 10 goes
  // down through 340 degrees).
  template <std::derived_from<Trackable> C, TweenValue V>
  TweenHandle To(std::type_identity_t<C>& target, V C::*field, const std::type_identity_t<V>& end, float duration,
                 Ease ease = kDefaultEase) {
    return To(target, target, field, end, duration, ease);
  }
  // A public field of `holder`, something that is not a Trackable but lives
  // at least as long as `target`. The scene fog, e.g.: RenderSettings is a
  // subsystem, so To(tweens, settings.fog, &Fog::density, 0.05f, 2.0f) makes
  // the library itself the target; a subsystem lives as long as its world.
  // Such a tween ends by its handle, by Clear or by KillAll(tweens), not by
  // destroying scene objects.
  template <class H, TweenValue V>
  TweenHandle To(Trackable& target, H& holder, V H::*field, const std::type_identity_t<V>& end, float duration,
                 Ease ease = kDefaultEase) {
    H* owner = &holder;
    if constexpr (std::same_as<V, float>) {
      return To(target, std::function<float()>([owner, field] { return owner->*field; }),
                std::function<void(float)>([owner, field](float v) { owner->*field = v; }), end, duration, ease);
    } else {
      return To(target, std::function<V()>([owner, field] { return owner->*field; }),
                std::function<void(const V&)>([owner, field](const V& v) { owner->*field = v; }), end, duration, ease);
    }
  }

  // ---- transforms (the target is the transform's scene object) --------------
  TweenHandle MoveTo(Transform& transform, const Vec3& position, float duration, Ease ease = kDefaultEase);
  TweenHandle MoveLocalTo(Transform& transform, const Vec3& localPosition, float duration, Ease ease = kDefaultEase);
  // One coordinate of the local position; the other two stay free for others.
  TweenHandle MoveLocalXTo(Transform& transform, float x, float duration, Ease ease = kDefaultEase);
  TweenHandle MoveLocalYTo(Transform& transform, float y, float duration, Ease ease = kDefaultEase);
  TweenHandle MoveLocalZTo(Transform& transform, float z, float duration, Ease ease = kDefaultEase);
  // To Euler angles in degrees, each angle taking the shortest way from the
  // angle read at the start (350 to 10 turns +20 degrees).
  TweenHandle RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration, Ease ease = kDefaultEase);
  TweenHandle RotateLocalTo(Transform& transform, const Vec3& eulerDegrees, float duration, Ease ease = kDefaultEase);
  TweenHandle ScaleTo(Transform& transform, const Vec3& localScale, float duration, Ease ease = kDefaultEase);

  // ---- sequences and control ------------------------------------------------
  TweenSequence NewSequence();
  // Kills every tween of this target, inside sequences too, none completed.
  void KillAll(const Trackable& target);
  void KillAll(const Transform& transform);
  // Kills every tween and sequence (none completed) and resets the pool: every
  // handle made before reads as ended, and the pool's storage is released.
  void Clear();
  // Tweens and sequences playing or waiting for their first step, not counting
  // the tweens inside sequences.
  size_t RunningCount() const;

  // Advances every tween by `deltaTime` seconds of game time.
  void Step(float deltaTime);
  void StepTweens(World&, float deltaTime) override { Step(deltaTime); }

 private:
  friend class TweenHandle;
  friend class TweenSequence;

  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // What a record drives. The value of every kind lives in a Vec4.
  enum class Kind : uint8_t {
    Float,          // through the record's accessor
    Vector,         // through the record's accessor
    Color,          // through the record's accessor
    Position,       // the target scene object's world position
    LocalPosition,  // and so on, of the target scene object's transform
    LocalX,
    LocalY,
    LocalZ,
    Rotation,
    LocalRotation,
    LocalScale,
    Sequence,  // plays its items; has no target
  };
  enum class State : uint8_t { Free, Running, Ended, Killed };

  // The hot part of a tween or sequence: everything a step touches but the accessor.
  struct Record {
    Vec4 from{0.0f};           // value at the tween's beginning (rotations: moved by whole turns for the shortest way)
    Vec4 to{0.0f};             // target value
    Weak<Trackable> target;    // none for sequences
    double elapsed = 0.0;      // seconds played (sequences: within the current item)
    float duration = 0.0f;     // seconds, never negative
    uint32_t generation = 1;   // advanced each time the slot is freed; never 0
    uint32_t owner = kNoSlot;  // the sequence playing this tween, or kNoSlot
    uint32_t cursor = 0;       // sequences: index of the current item
    uint32_t nextFree = kNoSlot;  // free-list link, valid only while free
    Ease ease = kDefaultEase;
    Kind kind = Kind::Float;
    State state = State::Free;
    bool begun = false;  // the start value has been read
  };
  template <class T>
  struct Access {
    std::function<T()> get;
    std::function<void(const T&)> set;
  };
  struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
  };
  using Accessor = std::variant<std::monostate, FloatAccess, Access<Vec3>, Access<Color>>;
  struct SequenceItem {
    uint32_t tween = kNoSlot;  // the tween played, or kNoSlot for a wait
    float wait = 0.0f;         // seconds, for a wait
  };

  TweenHandle Start(Trackable* target, Kind kind, const Vec4& to, float duration, Ease ease, Accessor access);
  uint32_t Acquire();
  void Release(uint32_t slot);
  Record* Find(const TweenHandle& handle);
  const Record* Find(const TweenHandle& handle) const;
  void Kill(const TweenHandle& handle);
  void KillSlot(uint32_t slot);
  void Append(const TweenSequence& sequence, const TweenHandle& tween);
  void AppendWait(const TweenSequence& sequence, float seconds);
  // Plays `deltaTime` of a tween or sequence; returns the time left over when it
  // finished within that span, or a negative number while it goes on.
  double Play(uint32_t slot, double deltaTime);
  double PlaySequence(uint32_t slot, double deltaTime);
  void ReadStart(uint32_t slot, Trackable& target);
  void Write(uint32_t slot, Trackable& target, float progress);
  void ResetPool();

  std::vector<Record> records_;                   // the pool, by slot
  std::vector<Accessor> accessors_;               // by slot; cold, set for the accessor kinds
  std::vector<std::vector<SequenceItem>> items_;  // by slot; for sequences
  std::vector<uint32_t> active_;                  // slots stepped by the library, in start order
  uint32_t freeHead_ = kNoSlot;                   // first free slot
  bool stepping_ = false;                         // inside Step
  bool resetAfterStep_ = false;                   // Clear was called inside Step
};

}  // namespace vx
