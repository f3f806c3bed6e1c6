// "Did you mean" for names a person typed: the known names nearest to an
// unknown one, for error messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The candidates closest to `name`: a case-insensitive match first, otherwise
// those at the smallest edit distance (insertions, deletions, substitutions and
// swaps of neighbours, ignoring case), when that distance is small beside the
// name's length. At most three, in the candidates' order; empty when none is near.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string_view>& candidates);

// "; did you mean material?" or "; did you mean Speed or Spin?"; empty when none is near.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace vx
