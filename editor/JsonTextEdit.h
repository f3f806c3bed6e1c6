// Edits values inside a JSON text in place, keeping every other byte as it
// was (layout, key order, number spelling), so that a diff of a hand-kept
// scene file shows only the values that changed. Used by `vornex capture` and
// the scene editor.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace vx::editor {

// One step down a JSON tree: an object key or an array index.
using JsonStep = std::variant<std::string, size_t>;
using JsonPath = std::vector<JsonStep>;

class JsonTextEditor {
 public:
  // Throws std::invalid_argument when `text` is not one JSON value.
  explicit JsonTextEditor(std::string text);

  // Puts `value` at `path`. Missing object members on the way are added after
  // the object's last member (objects holding only the rest of the path).
  // Throws std::invalid_argument when the path crosses a value of the wrong
  // kind or an array index that is not there.
  void Set(const JsonPath& path, const nlohmann::json& value);

  // Takes out the object member or array element at `path` with the separator
  // that joined it to its neighbours. Throws std::invalid_argument when the
  // path does not lead to one.
  void Remove(const JsonPath& path);

  // Puts `value` into the array at `arrayPath` before its element `index`
  // (its size appends), separated as the array's elements already are, so a
  // list written one element a line stays so.
  void Insert(const JsonPath& arrayPath, size_t index, const nlohmann::json& value);

  const std::string& Text() const { return text_; }

  // Compact one-line JSON as scene files write it: `[0.2, 0.5, 1]`,
  // `{"Pos": [0, 1, 0], "Ease": "Linear"}`; numbers that are not integers are
  // written as the shortest text that reads back as the same 32-bit float,
  // the precision every engine value has.
  static std::string Format(const nlohmann::json& value);

 private:
  std::string text_;
};

}  // namespace vx::editor
