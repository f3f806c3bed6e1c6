// Checks of command-line values that say what is wanted as a user would
// write it ("give a whole number at least 1, not \"0\""), for every command's
// options. CLI11 runs them on the text before converting it, so "-1" never
// wraps into a huge count and no range prints as 1.79769e+308.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <limits>

namespace vx::app {

// The widest or tallest window asked for: beyond any display, and the
// renderer's largest picture.
constexpr uint64_t kMaxWindowSide = 16384;

// Digits only (no sign), from `min` to `max`.
CLI::Validator WholeNumber(uint64_t min = 0, uint64_t max = std::numeric_limits<uint64_t>::max());
// A finite decimal number from `min` to `max`.
CLI::Validator Number(double min, double max);
// A finite decimal number above `min` (not equal to it), at most `max`.
CLI::Validator NumberAbove(double min, double max);
// A path a file may be written at: nothing there yet or a regular file, in an
// existing folder (engine/core/FileWrite.h says why nothing else).
CLI::Validator OutputFile();

}  // namespace vx::app
