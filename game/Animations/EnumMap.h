// A component's own numbering of a setting beside the engine's, value for
// value, so that the changers translate by meaning both ways. A value without
// a counterpart (a number in a scene file beyond the named ones, an engine
// mode the component cannot name) translates to nothing, and the caller
// leaves the setting as it is.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace VornexTemplate::Animations {

template <class Own, class Engine, size_t N>
struct EnumMap {
  std::array<std::pair<Own, Engine>, N> pairs;

  constexpr std::optional<Engine> ToEngine(Own own) const {
    for (const auto& [o, e] : pairs)
      if (o == own) return e;
    return std::nullopt;
  }
  constexpr std::optional<Own> FromEngine(Engine engine) const {
    for (const auto& [o, e] : pairs)
      if (e == engine) return o;
    return std::nullopt;
  }
};

}  // namespace VornexTemplate::Animations
