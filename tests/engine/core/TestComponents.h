#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace vx::test {

// Shared journal of hook calls: "name:Hook".
std::vector<std::string>& Journal();

// Writes every lifecycle hook to the journal under its Label.
class Recorder : public Component {
  VX_COMPONENT(Recorder)
 public:
  std::string Label = "r";
  int Count = 0;
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnStart() override { Note("Start"); }
  void Tick() override { Note("Tick"); }
  void LateTick() override { Note("Late"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  void Bump() {
    Note("Bump");
    ++Count;
  }
  void Add(int amount) { Count += amount; }
  void Ping() { Note("Ping"); }
  // Schedules a Bump with no delay from inside a delayed call.
  void Chain() {
    Note("Chain");
    Invoke("Bump", 0.0);
  }
  void Note(const char* hook) { Journal().push_back(Label + ":" + hook); }
};

// Ticks before Recorder (lower priority number).
class EarlyRecorder : public Recorder {
  VX_COMPONENT(EarlyRecorder)
};

// Created before Recorder when both enter the scene together.
class FirstCreated : public Recorder {
  VX_COMPONENT(FirstCreated)
};

// Holds references of every kind, for copy remapping.
class RefHolder : public Component {
  VX_COMPONENT(RefHolder)
 public:
  Weak<SceneObject> Object;
  Weak<Recorder> Other;
  std::vector<Weak<SceneObject>> Many;
  EventList OnPoke;
  float Value = 1.5f;
  int Pokes = 0;  // calls of Poke
  void Poke() {
    ++Pokes;
    OnPoke.Invoke();
  }
};

// Runs a callback in its Tick; for destroy-during-iteration tests.
class Ticker : public Component {
  VX_COMPONENT(Ticker)
 public:
  std::function<void(Ticker&)> OnTick;
  void Tick() override {
    if (OnTick) OnTick(*this);
  }
};

// A kind with no type of its own and two concrete shapes, for required components.
class Shape : public Component {
 public:
  float Size = 1.0f;
};
class BoxShape : public Shape {
  VX_COMPONENT(BoxShape)
};
class BallShape : public Shape {
  VX_COMPONENT(BallShape)
};
// Requires a Shape (a BoxShape when there is none) and notes at creation
// whether it found one.
class NeedsShape : public Component {
  VX_COMPONENT(NeedsShape)
 public:
  bool shapeAtCreate = false;
  void OnCreate() override { shapeAtCreate = GetComponent<Shape>() != nullptr; }
};
// Requires a NeedsShape, which requires a Shape in turn.
class NeedsNeeder : public Component {
  VX_COMPONENT(NeedsNeeder)
};

}  // namespace vx::test
