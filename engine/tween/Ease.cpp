/*
 * Turns a tween's time fraction into progress along one of tweeny's curves, and converts eases to
 * and from the names used in JSON. The enumerator's number is the index into the name table, so
 * table and enumeration must keep the same order: a swapped pair would still compile but read and
 * write the wrong ease. Name lookup, writing and the type description all go through that one
 * table. Tweens applies the curve when it writes a value and does the blending from start to
 * target itself.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Reflection.h"

#include <easing.h>

#include <algorithm>
#include <array>
#include <string>

namespace vx {

namespace {

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on

// tweeny's curves are run on the unit range only: its bounce-in ignores a
// non-zero start value, and interpolating the tweened value ourselves lets one
// curve serve floats, vectors and colours alike.
template <class Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

// Built on demand for the error text of Read; the separator goes in before every name but the
// first.
std::string KnownNames() {
  std::string out;
  for (std::string_view name : kNames) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace

// NaN fails t > 0 just as negative fractions do and gives 0, so the curves below see only values
// strictly between 0 and 1.
float ApplyEase(Ease ease, float t) {
  // The standard curves start at exactly 0 and end at exactly 1; tweeny's
  // exponential ones miss both ends by 2^-10, so the ends are pinned here.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::InSine:
      return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InQuart:
      return Run(E::quarticIn, t);
    case Ease::OutQuart:
      return Run(E::quarticOut, t);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, t);
    case Ease::InQuint:
      return Run(E::quinticIn, t);
    case Ease::OutQuint:
      return Run(E::quinticOut, t);
    case Ease::InOutQuint:
      return Run(E::quinticInOut, t);
    case Ease::InExpo:
      return Run(E::exponentialIn, t);
    case Ease::OutExpo:
      return Run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, t);
    case Ease::InCirc:
      return Run(E::circularIn, t);
    case Ease::OutCirc:
      return Run(E::circularOut, t);
    case Ease::InOutCirc:
      return Run(E::circularInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
  }
  return t;  // a value cast from outside the enumeration moves linearly
}

std::string_view EaseName(Ease ease) {
  // A negative value wraps to a huge unsigned index, so the single upper bound refuses it as well.
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

// The match is exact, including case. The position found is the enumerator: "InOutSine" stands at
// index 3, which is Ease::InOutSine.
std::optional<Ease> EaseFromName(std::string_view name) {
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<Ease>(it - kNames.begin());
}

// Counts on ctx.Fail not returning: past the second check an empty optional would be dereferenced.
// v is assigned last, so a refused value leaves it as it was.
void FieldCodec<Ease, void>::Read(Ease& v, const Json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail(fmt::format("expected the name of an ease, got {}", JsonTypeName(j)));
  const std::string name = j.get<std::string>();
  const std::optional<Ease> ease = EaseFromName(name);
  if (!ease) ctx.Fail(fmt::format("unknown ease \"{}\" (known: {})", name, KnownNames()));
  v = *ease;
}

// A value outside the enumeration goes out as "unknown", which Read refuses.
Json FieldCodec<Ease, void>::Write(Ease v, WriteContext&) { return std::string(EaseName(v)); }

FieldType FieldCodec<Ease, void>::Describe() {
  FieldType t;
  t.kind = FieldType::Kind::NamedValue;
  t.name = "Ease";
  // Pairs each name with its enumerator's number, from 0 for Linear to 30 for InOutBounce.
  for (int i = 0; i < kEaseCount; ++i) t.values.push_back({kNames[static_cast<size_t>(i)], i});
  return t;
}

}  // namespace vx
