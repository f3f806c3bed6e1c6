/*
 * Finds the single differing stretch between two texts by trimming their common start and end.
 */
#include "editor/TextSplice.h"

#include <algorithm>

namespace vx::editor {

TextSplice TextSplice::Between(const std::string& before, const std::string& after) {
  const size_t shorter = std::min(before.size(), after.size());
  size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  // Stopping at shorter - head keeps the two ends from overlapping: "aa" to "aaa" gives head 2,
  // tail 0 and inserts "a".
  size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  return {head, before.substr(head, before.size() - head - tail), after.substr(head, after.size() - head - tail)};
}

}  // namespace vx::editor
