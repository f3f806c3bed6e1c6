/*
 * Finds the byte offsets of values in a JSON text, then splices newly formatted text in at those
 * offsets. Set, Remove and Insert share one course: SpanReader turns text_ into a tree of Spans,
 * the path is walked down that tree, and a single insert, erase or replace changes text_. The
 * offsets hold only until that change, so each edit reads the spans afresh. New text is formatted
 * before the change, so a throw over a bad path or number leaves text_ as it was.
 */
#include "editor/JsonTextEdit.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vx::editor {

namespace {

// Where one value sits in the text: [begin, end). Objects keep their members
// in text order, arrays their elements.
struct Span {
  enum class Kind { Object, Array, Scalar } kind = Kind::Scalar;
  size_t begin = 0;
  // One past the value's last character: in `{"a": [1, 2]}` the root is [0, 13), the array [6, 12)
  // and its elements [7, 8) and [10, 11).
  size_t end = 0;
  // An object's members as two lists, names and values: a vector may hold the
  // type being defined, a pair of it may not.
  std::vector<std::string> memberNames;
  std::vector<Span> members;
  std::vector<size_t> keyBegins;  // where each member's key starts
  std::vector<Span> elements;

  const Span* Member(const std::string& name) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
      if (memberNames[i] == name) return &members[i];
    return nullptr;
  }
};

// Reads the spans of a text nlohmann-json has already accepted, so it only
// needs to find where things are, not to check them.
class SpanReader {
 public:
  explicit SpanReader(const std::string& text) : s_(text) {}

  Span Read() {
    Skip();
    Span span = Value();
    return span;
  }

 private:
  void Skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  // Gives the offset just past the closing quote of the string that opens at `at`. A backslash
  // skips two characters, so an escaped quote does not end the string: for `"a\"b"` at 0 the
  // result is 6.
  size_t StringEnd(size_t at) const {
    size_t k = at + 1;
    while (k < s_.size() && s_[k] != '"') k += s_[k] == '\\' ? 2 : 1;
    return k + 1;
  }
  Span Value() {
    Span span;
    span.begin = i_;
    if (s_[i_] == '{') {
      span.kind = Span::Kind::Object;
      ++i_;
      Skip();
      while (s_[i_] != '}') {
        span.keyBegins.push_back(i_);
        const size_t keyEnd = StringEnd(i_);
        std::string key = nlohmann::json::parse(s_.substr(i_, keyEnd - i_)).get<std::string>();
        i_ = keyEnd;
        Skip();
        ++i_;  // ':'
        Skip();
        span.memberNames.push_back(std::move(key));
        span.members.push_back(Value());
        Skip();
        if (s_[i_] == ',') {
          ++i_;
          Skip();
        }
      }
      ++i_;
    } else if (s_[i_] == '[') {
      span.kind = Span::Kind::Array;
      ++i_;
      Skip();
      while (s_[i_] != ']') {
        span.elements.push_back(Value());
        Skip();
        if (s_[i_] == ',') {
          ++i_;
          Skip();
        }
      }
      ++i_;
    } else if (s_[i_] == '"') {
      i_ = StringEnd(i_);
    } else {
      // A number, true, false or null has no closing mark, so it runs to the next delimiter, or to
      // the end of the text when it is the whole document.
      while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}' && s_[i_] != ' ' && s_[i_] != '\n' &&
             s_[i_] != '\r' && s_[i_] != '\t')
        ++i_;
    }
    span.end = i_;
    return span;
  }

  const std::string& s_;
  size_t i_ = 0;
};

std::string StepText(const JsonStep& step) {
  if (const auto* key = std::get_if<std::string>(&step)) return fmt::format("\"{}\"", *key);
  return fmt::format("[{}]", std::get<size_t>(step));
}

// The span at `path`, which must be there.
const Span& Locate(const Span& root, const JsonPath& path) {
  const Span* at = &root;
  std::string where = "the top";
  for (const JsonStep& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) {
      const Span* next = nullptr;
      if (at->kind == Span::Kind::Object) next = at->Member(*key);
      if (!next) throw std::invalid_argument(fmt::format("{} has no {}", where, StepText(step)));
      at = next;
    } else {
      const size_t index = std::get<size_t>(step);
      if (at->kind != Span::Kind::Array || index >= at->elements.size())
        throw std::invalid_argument(fmt::format("{} has no element {}", where, index));
      at = &at->elements[index];
    }
    where = StepText(step);
  }
  return *at;
}

}  // namespace

JsonTextEditor::JsonTextEditor(std::string text) : text_(std::move(text)) {
  // SpanReader relies on well-formed text to stay in bounds, so this check has to pass before an
  // edit can read spans.
  if (!nlohmann::json::accept(text_)) throw std::invalid_argument("not a JSON text");
}

void JsonTextEditor::Set(const JsonPath& path, const nlohmann::json& value) {
  const Span root = SpanReader(text_).Read();
  const Span* at = &root;
  std::string where = "the top";
  for (size_t step = 0; step < path.size(); ++step) {
    if (const auto* key = std::get_if<std::string>(&path[step])) {
      if (at->kind != Span::Kind::Object) throw std::invalid_argument(fmt::format("{} is not an object", where));
      const Span* next = at->Member(*key);
      if (!next) {
        // Add the member, holding whatever the rest of the path leads to.
        nlohmann::json inner = value;
        // Wraps the value from the innermost key outwards: path b, c with value 2 on `{"a": 1}`
        // makes {"c": 2} here, and the text becomes `{"a": 1, "b": {"c": 2}}`. An index in the
        // rest of the path throws, since no array is made up for it.
        for (size_t k = path.size(); k-- > step + 1;) {
          const auto* innerKey = std::get_if<std::string>(&path[k]);
          if (!innerKey) throw std::invalid_argument(fmt::format("{} has no {}", where, StepText(path[step])));
          inner = nlohmann::json{{*innerKey, std::move(inner)}};
        }
        const std::string member = nlohmann::json(*key).dump() + ": " + Format(inner);
        // Inserting at the last member's end, not at the closing brace, leaves a line break ahead
        // of that brace where it was.
        if (at->members.empty())
          text_.insert(at->begin + 1, member);
        else
          text_.insert(at->members.back().end, ", " + member);
        return;
      }
      at = next;
    } else {
      const size_t index = std::get<size_t>(path[step]);
      if (at->kind != Span::Kind::Array || index >= at->elements.size())
        throw std::invalid_argument(fmt::format("{} has no element {}", where, index));
      at = &at->elements[index];
    }
    where = StepText(path[step]);
  }
  text_.replace(at->begin, at->end - at->begin, Format(value));
}

void JsonTextEditor::Remove(const JsonPath& path) {
  if (path.empty()) throw std::invalid_argument("the top cannot be removed");
  const Span root = SpanReader(text_).Read();
  const Span& parent = Locate(root, JsonPath(path.begin(), path.end() - 1));
  // [begin, end) of each item: a member from its key, an element from its value.
  std::vector<std::pair<size_t, size_t>> items;
  size_t index = 0;
  if (const auto* key = std::get_if<std::string>(&path.back())) {
    if (parent.kind != Span::Kind::Object) throw std::invalid_argument("not an object");
    // Starts one past the last member, so a key that is not found fails the range check below.
    index = parent.members.size();
    for (size_t i = 0; i < parent.members.size(); ++i) {
      items.emplace_back(parent.keyBegins[i], parent.members[i].end);
      if (parent.memberNames[i] == *key) index = i;
    }
  } else {
    if (parent.kind != Span::Kind::Array) throw std::invalid_argument("not an array");
    index = std::get<size_t>(path.back());
    for (const Span& e : parent.elements) items.emplace_back(e.begin, e.end);
  }
  if (index >= items.size()) throw std::invalid_argument(fmt::format("no {} to remove", StepText(path.back())));
  // One separator must go with the item. The first item takes the one after it, later items the
  // one before: `[1, 2, 3]` becomes `[2, 3]` without element 0 and `[1, 3]` without element 1. A
  // lone item has none, so everything between the brackets goes, whitespace included.
  if (items.size() == 1)
    text_.erase(parent.begin + 1, parent.end - 1 - (parent.begin + 1));  // leaves {} or []
  else if (index == 0)
    text_.erase(items[0].first, items[1].first - items[0].first);
  else
    text_.erase(items[index - 1].second, items[index].second - items[index - 1].second);
}

void JsonTextEditor::Insert(const JsonPath& arrayPath, size_t index, const nlohmann::json& value) {
  const Span root = SpanReader(text_).Read();
  const Span& array = Locate(root, arrayPath);
  if (array.kind != Span::Kind::Array) throw std::invalid_argument("not an array");
  const auto& elements = array.elements;
  if (index > elements.size()) throw std::invalid_argument(fmt::format("no place {} in the array", index));
  const std::string item = Format(value);
  if (elements.empty()) {
    text_.insert(array.begin + 1, item);
    return;
  }
  // Copied from between the first two elements, so in a list with one element a line it holds the
  // comma, the line break and the indent. A single element offers nothing to copy.
  const std::string separator =
      elements.size() >= 2 ? text_.substr(elements[0].end, elements[1].begin - elements[0].end) : std::string(", ");
  if (index == elements.size())
    text_.insert(elements.back().end, separator + item);
  else
    text_.insert(elements[index].begin, item + separator);
}

std::string JsonTextEditor::Format(const nlohmann::json& value) {
  if (value.is_number_float()) {
    // Narrowing to float first keeps the output short: 0.2 prints as `0.2`, whereas that float
    // widened back to double would print as 0.20000000298023224.
    const auto f = static_cast<float>(value.get<double>());
    if (!std::isfinite(f)) throw std::invalid_argument(fmt::format("{} cannot be written in JSON", f));
    // Integral floats print as integers ("1"), as the scene files write them.
    return fmt::format("{}", f);
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Format(value[i]);
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    // nlohmann::json holds members sorted by key, so they are written in that order, not the order
    // they were added.
    for (const auto& [key, item] : value.items()) {
      out += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + Format(item);
      first = false;
    }
    return out + "}";
  }
  // Non-ASCII text is kept unescaped, and invalid UTF-8 turns into U+FFFD where dump would by
  // default throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vx::editor
