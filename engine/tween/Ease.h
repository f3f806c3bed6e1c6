// Easing curves: the standard Penner set, by the names scene files use.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx {

// Maps a tween's time fraction to its progress. Scene files write eases by
// these names (see FieldCodec<Ease> below), not by number.
// clang-format off
enum class Ease : int32_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease of a tween started without one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at time fraction t (clamped to 0..1): exactly 0 at t = 0 and exactly
// 1 at t = 1; elastic and back curves overshoot in between.
float ApplyEase(Ease ease, float t);

// "InOutSine" for Ease::InOutSine; "unknown" for a value outside the enumeration.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

class ReadContext;
class WriteContext;
struct FieldType;
template <class T, class Enable>
struct FieldCodec;

// Eases are read and written as their names; an unknown name is refused with
// the list of known ones.
template <>
struct FieldCodec<Ease, void> {
  static void Read(Ease& v, const nlohmann::json& j, ReadContext& ctx);
  static nlohmann::json Write(Ease v, WriteContext& ctx);
  static FieldType Describe();  // one of the names
};

}  // namespace vx
