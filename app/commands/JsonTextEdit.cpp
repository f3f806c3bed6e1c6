/*
 * Changes single values inside a JSON text while leaving the rest of it, spacing and member order
 * included, as it was. Set first has SpanReader map the text into a tree of character ranges,
 * follows the path down that tree, then replaces one range or inserts a new member. The ranges are
 * offsets that go stale with the first change, so each Set reads the text afresh. New values are
 * written by Format, on one line.
 */
#include "app/commands/JsonTextEdit.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vx::app {

namespace {

// Where one value sits in the text: [begin, end). Objects keep their members
// in text order, arrays their elements.
struct Span {
  enum class Kind { Object, Array, Scalar } kind = Kind::Scalar;
  size_t begin = 0;
  size_t end = 0;
  // The span beside each key covers the value alone, so replacing it keeps the key, the colon and
  // the spacing around them.
  std::vector<std::pair<std::string, Span>> members;
  std::vector<Span> elements;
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
  // Takes the index of the opening quote and gives the index just past the closing one. A
  // backslash skips the character after it: for "a\"b" starting at 0, the quote at 3 is passed
  // over, the one at 5 closes, and the result is 6.
  size_t StringEnd(size_t at) const {
    size_t k = at + 1;
    while (k < s_.size() && s_[k] != '"') k += s_[k] == '\\' ? 2 : 1;
    return k + 1;
  }
  // Expects i_ on the value's first character and leaves it just past the last, so callers skip
  // the white space on both sides.
  Span Value() {
    Span span;
    span.begin = i_;
    if (s_[i_] == '{') {
      span.kind = Span::Kind::Object;
      ++i_;
      Skip();
      while (s_[i_] != '}') {
        const size_t keyEnd = StringEnd(i_);
        // Parsed rather than cut out, so that a key written with escapes still equals the plain
        // key in a path.
        std::string key = nlohmann::json::parse(s_.substr(i_, keyEnd - i_)).get<std::string>();
        i_ = keyEnd;
        Skip();
        ++i_;  // ':'
        Skip();
        span.members.emplace_back(std::move(key), Value());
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
      // A number, true, false or null has no closing mark: it runs until a separator, a closing
      // bracket, white space or the end of the text.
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

}  // namespace

JsonTextEditor::JsonTextEditor(std::string text) : text_(std::move(text)) {
  if (!nlohmann::json::accept(text_)) throw std::invalid_argument("not a JSON text");
}

// An empty path replaces the whole top value. Each throw comes before text_ is touched, so a
// failed Set leaves the text as it was.
void JsonTextEditor::Set(const JsonPath& path, const nlohmann::json& value) {
  const Span root = SpanReader(text_).Read();
  const Span* at = &root;
  std::string where = "the top";
  for (size_t step = 0; step < path.size(); ++step) {
    if (const auto* key = std::get_if<std::string>(&path[step])) {
      if (at->kind != Span::Kind::Object) throw std::invalid_argument(fmt::format("{} is not an object", where));
      const Span* next = nullptr;
      // No break on a match: of duplicate keys the last one is taken, which is also the one
      // nlohmann-json keeps when parsing.
      for (const auto& [name, member] : at->members)
        if (name == *key) next = &member;
      if (!next) {
        // Add the member, holding whatever the rest of the path leads to.
        nlohmann::json inner = value;
        // Wraps the value from the inside out. For the path a, b, c with `a` missing, c is wrapped
        // first, then b, giving "a": {"b": {"c": value}}. An index among the remaining steps
        // throws, since no array is made up here.
        for (size_t k = path.size(); k-- > step + 1;) {
          const auto* innerKey = std::get_if<std::string>(&path[k]);
          if (!innerKey) throw std::invalid_argument(fmt::format("{} has no {}", where, StepText(path[step])));
          inner = nlohmann::json{{*innerKey, std::move(inner)}};
        }
        const std::string member = nlohmann::json(*key).dump() + ": " + Format(inner);
        // An empty object takes the member right after its brace, without a comma. Otherwise it
        // follows the last value: {"x": 1} becomes {"x": 1, "y": 2}.
        if (at->members.empty())
          text_.insert(at->begin + 1, member);
        else
          text_.insert(at->members.back().second.end, ", " + member);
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

std::string JsonTextEditor::Format(const nlohmann::json& value) {
  if (value.is_number_float()) {
    // Narrowed to float so that the shortest text that reads back as the same float is written:
    // 0.1f held as a double would otherwise print as 0.10000000149011612. A double too large for a
    // float becomes infinite and is refused below.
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
    for (const auto& [key, item] : value.items()) {
      out += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + Format(item);
      first = false;
    }
    return out + "}";
  }
  // Strings, integers, booleans and null. Invalid UTF-8 in a string is replaced by U+FFFD here
  // instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vx::app
