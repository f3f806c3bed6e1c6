/*
 * Keeps applied steps ahead of a cursor and undone ones after it; Undo and Redo move the cursor
 * and patch the caller's text in place, so that text must be the one the last step left.
 */
#include "editor/EditHistory.h"

namespace vx::editor {

void EditHistory::Record(const std::string& description, const std::string& before, const std::string& after,
                         const std::string& mergeKey) {
  if (before == after) return;
  steps_.resize(done_);  // a new edit drops what was undone
  if (open_ && !mergeKey.empty() && !steps_.empty() && steps_.back().mergeKey == mergeKey) {
    // Folding 1 to 2 and then 2 to 3 stores one splice, 1 to 3.
    std::string start = before;
    steps_.back().splice.Revert(start);
    steps_.back().splice = TextSplice::Between(start, after);
    return;
  }
  steps_.push_back({description, TextSplice::Between(before, after), mergeKey});
  if (steps_.size() > kMaxSteps) steps_.pop_front();
  done_ = steps_.size();
  open_ = !mergeKey.empty();
}

bool EditHistory::Undo(std::string& text) {
  if (!CanUndo()) return false;
  steps_[--done_].splice.Revert(text);
  // Left open, the next edit could fold into an earlier step with its key.
  open_ = false;
  return true;
}

bool EditHistory::Redo(std::string& text) {
  if (!CanRedo()) return false;
  steps_[done_++].splice.Apply(text);
  open_ = false;
  return true;
}

}  // namespace vx::editor
