// One change to a text as the bytes it replaced: where, what went, what came.
// The edit history keeps these rather than whole texts, so hundreds of steps
// of a large scene cost what the edits touched.
#pragma once

#include <cstddef>
#include <string>

namespace vx::editor {

struct TextSplice {
  size_t at = 0;         // the first byte that differs
  std::string removed;   // the bytes of the text before, from `at`
  std::string inserted;  // the bytes of the text after, from `at`

  // The one splice that turns `before` into `after` (their common start and end kept).
  static TextSplice Between(const std::string& before, const std::string& after);
  void Apply(std::string& text) const { text.replace(at, removed.size(), inserted); }
  void Revert(std::string& text) const { text.replace(at, inserted.size(), removed); }
};

}  // namespace vx::editor
