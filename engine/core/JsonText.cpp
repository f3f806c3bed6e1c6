/*
 * Turns outside text into JSON, measuring its nesting before the parser builds any value. Reading
 * a file adds a size cap in front of that, and turns the parser's JsonTextError into an error
 * string with an empty result.
 */
#include "engine/core/JsonText.h"

#include "engine/core/FileRead.h"

#include <fmt/format.h>

namespace vx {

int JsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  // A backslash skips the character after it, so an escaped quote does not end the string:
  // ["a\"]", {}] gives 2, because the bracket inside the string is not counted.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

nlohmann::json ParseJsonText(std::string_view text, int maxDepth) {
  // The limit itself is allowed: with 128, depth 128 parses and 129 throws.
  if (JsonNestingDepth(text) > maxDepth)
    throw JsonTextError(fmt::format("JSON nested deeper than {} levels", maxDepth));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // nlohmann's message starts with "[json.exception.parse_error.101] "; the rest says where.
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    // A number beyond a double (1e400) is nlohmann's out_of_range 406.
    if (e.id == 406) throw JsonTextError(fmt::format("a number does not fit a double: {}", what));
    throw JsonTextError(fmt::format("malformed JSON: {}", what));
  }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, size_t maxBytes, std::string_view what,
                                           std::string* error) {
  std::string why;
  const auto text = ReadRegularFile(file, maxBytes, &why);
  // An empty file is not a read failure: it yields an empty string, which the parser then refuses
  // as malformed JSON.
  if (!text) {
    *error = fmt::format("cannot read the {}: {}", what, why);
    return std::nullopt;
  }
  try {
    return ParseJsonText(*text);
  } catch (const JsonTextError& e) {
    *error = e.what();
    return std::nullopt;
  }
}

}  // namespace vx
