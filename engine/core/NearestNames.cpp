/*
 * Ranks candidate names by edit distance to a typed name and words the result as a suggestion.
 * NearestNames measures each candidate with EditDistance and keeps those tied at the smallest
 * distance seen so far, within a limit set by the name's length. DidYouMean joins that list into a
 * fragment to append to an error message. Nothing is kept between calls, and each one compares
 * against the full candidate list.
 */
#include "engine/core/NearestNames.h"

#include <algorithm>
#include <cctype>

namespace vx {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Optimal string alignment distance, ignoring case.
size_t EditDistance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  // Three rows stand in for the full table: a swap of neighbours looks two rows back, the other
  // edits one.
  std::vector<size_t> prev2(m + 1), prev(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) prev[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    row[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        row[j] = std::min(row[j], prev2[j - 2] + 1);
    }
    prev2.swap(prev);
    prev.swap(row);
  }
  // The last swap moved the finished row into prev; for an empty a, prev still holds the initial
  // row, giving m.
  return prev[m];
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string_view>& candidates) {
  constexpr size_t kMaxShown = 3;
  // A third of the name's length, at least one edit: "Spiner" finds "Spinner", "X" finds nothing far.
  const size_t limit = std::max<size_t>(1, name.size() / 3);
  // One above the limit, so the first candidate within it counts as an improvement.
  size_t best = limit + 1;
  std::vector<std::string> out;
  for (std::string_view c : candidates) {
    const size_t d = EditDistance(name, c);
    if (d > limit || d > best) continue;
    if (d < best) {
      best = d;
      out.clear();
    }
    // A full list doesn't end the scan, since a closer candidate may still replace it. Duplicates
    // are compared with case, so "Speed" and "speed" can both appear.
    if (out.size() < kMaxShown && std::find(out.begin(), out.end(), c) == out.end()) out.emplace_back(c);
  }
  return out;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates) {
  const std::vector<std::string> near = NearestNames(name, candidates);
  if (near.empty()) return {};
  std::string out = "; did you mean ";
  for (size_t i = 0; i < near.size(); ++i) {
    // Three names read "A, B or C".
    if (i > 0) out += i + 1 == near.size() ? " or " : ", ";
    out += near[i];
  }
  return out + "?";
}

}  // namespace vx
