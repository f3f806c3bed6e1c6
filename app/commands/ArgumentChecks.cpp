/*
 * Builds the CLI11 validators that refuse a bad option value in words a user would use. The number
 * checks format their range once and capture it in a lambda that gets the raw text; the same range
 * also describes the option in the help. An empty string returned accepts the value, other text is
 * the refusal. The text is left unchanged, so CLI11 still does the conversion.
 */
#include "app/commands/ArgumentChecks.h"

#include "engine/core/FileWrite.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>

namespace vx::app {

namespace {

// 1000, not 1000.0 or 1e+03; 0.5 as 0.5.
std::string Plain(double value) {
  // Below 1e15 the cast fits int64_t and loses nothing; larger values keep fmt's own form.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return fmt::format("{}", static_cast<int64_t>(value));
  return fmt::format("{}", value);
}

std::string WholeRange(uint64_t min, uint64_t max) {
  if (max == std::numeric_limits<uint64_t>::max()) return min == 0 ? "0 or more" : fmt::format("at least {}", min);
  return fmt::format("from {} to {}", min, max);
}

CLI::Validator NumberIn(double min, double max, bool aboveMin) {
  const std::string range = aboveMin ? fmt::format("above {} (at most {})", Plain(min), Plain(max))
                                     : fmt::format("from {} to {}", Plain(min), Plain(max));
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars reads "inf" and "nan" as numbers, so finiteness is tested apart from the
        // bounds; the end test below refuses leftovers such as "12x".
        const bool inRange = std::isfinite(value) && (aboveMin ? value > min : value >= min) && value <= max;
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !inRange)
          return fmt::format("give a number {}, not \"{}\"", range, text);
        return {};
      },
      range);
}

}  // namespace

CLI::Validator WholeNumber(uint64_t min, uint64_t max) {
  const std::string range = WholeRange(min, max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars takes no minus sign for an unsigned type, so "-1" fails here, as does a
        // number too big for 64 bits.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
          return fmt::format("give a whole number {}, not \"{}\"", range, text);
        return {};
      },
      range);
}

CLI::Validator Number(double min, double max) { return NumberIn(min, max, false); }

CLI::Validator NumberAbove(double min, double max) { return NumberIn(min, max, true); }

CLI::Validator OutputFile() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::string why = OutputFileProblem(text);
        return why.empty() ? std::string() : fmt::format("cannot write {}: {}", text, why);
      },
      "FILE");
}

}  // namespace vx::app
