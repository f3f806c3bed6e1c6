// Small components, an asset kind and a content folder for the scene tests
// (and the runner's tests, which link this library too).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vx {
class AssetLibrary;
}

namespace vx::testing {

// A text asset read from a file: the smallest real asset kind.
class Note final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "note";
  Note(std::string name, std::string text) : Asset(std::move(name)), Text(std::move(text)) {}
  std::string_view Kind() const override { return kAssetKind; }
  std::string Text;  // mutable, like a material's colour
};
enum class Gait : int32_t { Idle = 0, Run = 3, Jump = 7 };

struct Settings {
  float Gain = 0.5f;
  std::vector<Vec2> Points;
  Weak<SceneObject> Anchor;
  static void Describe(TypeBuilder<Settings>& t);
};

// Holds one field of every kind scene files carry.
class Probe : public Component {
  VX_COMPONENT(Probe)
 public:
  float Speed = 2.5f;
  int32_t Count = 0;
  bool Flag = false;
  std::string Label = "probe";
  Vec3 Offset{1.0f, 2.0f, 3.0f};
  Color Tint = Color::White();
  Gait Mode = Gait::Idle;
  std::vector<int32_t> Steps;
  Settings Config;
  EventList OnFire;
  Weak<SceneObject> Target;
  Weak<Probe> Peer;
  Weak<Note> Text;

  void Fire() { OnFire.Invoke(); }
  void Add(int32_t amount) { Count += amount; }
  void Tick() override { ++ticks; }
  void OnCreate() override;
  void OnDestroy() override { ++destroyed; }

  int ticks = 0;
  bool targetResolvedAtCreate = false;
  // Class-wide counters; tests reset them.
  static inline int created = 0;
  static inline int destroyed = 0;
};

// A second type, for overrides that must touch one type only and for
// component references by type.
class Marker : public Component {
  VX_COMPONENT(Marker)
 public:
  int32_t Value = 1;
  void Bump() { ++Value; }
};

// Requires a Marker on its object.
class MarkerUser : public Component {
  VX_COMPONENT(MarkerUser)
};

void RegisterTestComponents();
// Registers the "note" kind: a file's text, or params {"text": "..."}.
void RegisterNoteLoader(vx::AssetLibrary& library);

// A fresh folder under the test temp dir, removed on destruction.
class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path root_;
};

}  // namespace vx::testing
