// Undo and redo over the document's text: each step keeps the splice it made
// (editor/TextSplice.h), so undoing every step gives back the file byte for
// byte. Successive edits with one merge key (a drag) fold into one step until
// the key changes or Seal() is called (the drag ends).
#pragma once

#include "editor/TextSplice.h"

#include <cstddef>
#include <deque>
#include <string>

namespace vx::editor {

class EditHistory {
 public:
  // Steps kept; the oldest are forgotten beyond it.
  static constexpr size_t kMaxSteps = 1000;

  // Records that `before` became `after`; nothing when they are the same.
  void Record(const std::string& description, const std::string& before, const std::string& after,
              const std::string& mergeKey);
  // Ends the current drag: the next edit with the same key is a step of its own.
  void Seal() { open_ = false; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  const std::string& UndoDescription() const { return steps_[done_ - 1].description; }
  const std::string& RedoDescription() const { return steps_[done_].description; }
  // Changes `text` back (or forward again) by one step; false when there is none.
  bool Undo(std::string& text);
  bool Redo(std::string& text);
  size_t Size() const { return steps_.size(); }

 private:
  struct Step {
    std::string description;
    TextSplice splice;
    std::string mergeKey;
  };
  std::deque<Step> steps_;
  size_t done_ = 0;  // steps_[0, done_) are applied
  bool open_ = false;
};

}  // namespace vx::editor
