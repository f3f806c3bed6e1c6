// A small level built in code: a floor, a line with its body template, song,
// rigid body and collider, and a store in a temporary file. Input is fed frame
// by frame, as the window would.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Basic/MainLine.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace VornexTemplate::Basic::test {

class LineFixture {
 public:
  struct Options {
    double songSeconds = 120.0;  // 0: a clip of length 0
    bool percentageText = true;
    vx::Vec3 linePosition{0.0f, 1.0f, 0.0f};
  };
  LineFixture() : LineFixture(Options{}) {}
  explicit LineFixture(const Options& options);
  ~LineFixture();

  void Frame(int count = 1);
  void PressPointer() { input_->PointerDown({0, 0}); }
  void ReleasePointer() { input_->PointerUp({0, 0}); }
  void Tap() {
    PressPointer();
    Frame();
    ReleasePointer();
  }
  void PressSpace() {
    input_->KeyDown(vx::Key::Space);
    input_->KeyUp(vx::Key::Space);
  }
  void PressKey(int32_t key) {
    input_->KeyDown(key);
    input_->KeyUp(key);
  }
  size_t BodyPieces() const { return world.ObjectsWithTag("LineTail").Count(); }
  // Labels of event lists fired so far ("OnGameStart", ...).
  const std::vector<std::string>& Fired() const { return fired_; }
  int Stored(const std::string& key) const;
  void Store(const std::string& key, int value);

  vx::World world;
  MainLine* line = nullptr;
  vx::SceneObject* tail = nullptr;
  vx::SceneObject* floor = nullptr;

 private:
  vx::QueuedInput* input_ = nullptr;
  std::filesystem::path storeFile_;
  std::unique_ptr<vx::AudioClip> song_;
  std::vector<std::string> fired_;
};

}  // namespace VornexTemplate::Basic::test
