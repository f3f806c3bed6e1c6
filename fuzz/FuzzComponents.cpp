/*
 * Defines a probe component whose fields and operations cover many value shapes for reflection,
 * and registers it with the render components. Branch nests Leaf both directly and in a list, so a
 * reader must recurse through records and arrays. The types are local to this file, which leaves
 * RegisterFuzzComponents as the way in.
 */
#include "FuzzComponents.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EventList.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vx::fuzz {

namespace {

// The values have gaps, so a stored number such as 1 matches no enumerator.
enum class Kind : int32_t { A = 0, B = 3, C = 7 };
// One byte wide and unsigned: 200 would not fit a signed byte. Zero names no value, which is why
// the probe's `Tiny` starts at X.
enum class Small : uint8_t { X = 1, Y = 200 };

struct Leaf {
  float Weight = 1.0f;
  std::vector<Vec2> Points;
  Weak<SceneObject> Anchor;
  static void Describe(TypeBuilder<Leaf>& t) {
    t.Field("Weight", &Leaf::Weight).Field("Points", &Leaf::Points).Field("Anchor", &Leaf::Anchor);
  }
};

struct Branch {
  // Can hold integers beyond 2^53, which a double cannot represent exactly.
  int64_t Big = 0;
  std::vector<Leaf> Leaves;
  Leaf Main;
  static void Describe(TypeBuilder<Branch>& t) {
    t.Field("Big", &Branch::Big).Field("Leaves", &Branch::Leaves).Field("Main", &Branch::Main);
  }
};

class FuzzProbe : public Component {
  VX_COMPONENT(FuzzProbe)
 public:
  float Speed = 1.0f;
  double Precise = 0.0;
  int32_t Count = 0;
  uint32_t Id = 0;
  uint8_t Byte = 0;
  int16_t Short = 0;
  bool Flag = false;
  std::string Label;
  Vec2 Size{1.0f};
  Vec3 Offset{0.0f};
  Vec4 Plane{0.0f};
  Color Tint = Color::White();
  Quat Turn{1, 0, 0, 0};
  Kind Mode = Kind::A;
  Small Tiny = Small::X;
  std::vector<int32_t> Steps;
  std::vector<std::string> Words;
  // A list of lists, whose rows may differ in length.
  std::vector<std::vector<float>> Grid;
  Branch Tree;
  EventList OnFire;
  Weak<SceneObject> Target;
  // Refers to the probe's own type, so probes can point at each other or at themselves.
  Weak<FuzzProbe> Peer;
  Weak<Material> Look;

  void Fire() { OnFire.Invoke(); }
  void Add(int32_t amount) { Count += amount; }
  void Say(std::string text) { Label = std::move(text); }
  // Takes two arguments of different types: by (1,2,3) with scale 2 adds (2,4,6) to Offset.
  void Move(Vec3 by, float scale) { Offset += by * scale; }
};

VX_DEFINE_COMPONENT(FuzzProbe)
void FuzzProbe::Describe(TypeBuilder<FuzzProbe>& t) {
  // Each string is the name reflection uses for the member beside it; a member left out of this
  // chain stays unknown to it.
  t.Field("Speed", &FuzzProbe::Speed)
      .Field("Precise", &FuzzProbe::Precise)
      .Field("Count", &FuzzProbe::Count)
      .Field("Id", &FuzzProbe::Id)
      .Field("Byte", &FuzzProbe::Byte)
      .Field("Short", &FuzzProbe::Short)
      .Field("Flag", &FuzzProbe::Flag)
      .Field("Label", &FuzzProbe::Label)
      .Field("Size", &FuzzProbe::Size)
      .Field("Offset", &FuzzProbe::Offset)
      .Field("Plane", &FuzzProbe::Plane)
      .Field("Tint", &FuzzProbe::Tint)
      .Field("Turn", &FuzzProbe::Turn)
      .Field("Mode", &FuzzProbe::Mode)
      .Field("Tiny", &FuzzProbe::Tiny)
      .Field("Steps", &FuzzProbe::Steps)
      .Field("Words", &FuzzProbe::Words)
      .Field("Grid", &FuzzProbe::Grid)
      .Field("Tree", &FuzzProbe::Tree)
      .Field("OnFire", &FuzzProbe::OnFire)
      .Field("Target", &FuzzProbe::Target)
      .Field("Peer", &FuzzProbe::Peer)
      .Field("Look", &FuzzProbe::Look)
      .Operation("Fire", &FuzzProbe::Fire)
      .Operation("Add", &FuzzProbe::Add)
      .Operation("Say", &FuzzProbe::Say)
      .Operation("Move", &FuzzProbe::Move);
}

}  // namespace

void RegisterFuzzComponents() {
  // The probe has a Material reference, and the render components are registered alongside it.
  ComponentType::Register(FuzzProbe::StaticType());
  RegisterRenderComponents();
}

}  // namespace vx::fuzz
