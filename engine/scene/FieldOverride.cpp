/*
 * Splits an override at its "=" and dots, checks the type and first field against the registered
 * component types, and wraps the value in nested JSON objects. The registry must therefore be
 * filled before parsing.
 */
#include "engine/scene/FieldOverride.h"

#include "engine/core/ComponentType.h"
#include "engine/core/JsonText.h"
#include "engine/core/NearestNames.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace vx {

FieldOverride ParseFieldOverride(std::string_view text) {
  // Only the first "=" separates, so the value may contain more of them.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos)
    throw std::invalid_argument(fmt::format("override \"{}\" needs the form Type.Field=value", text));
  const std::string_view target = text.substr(0, eq);
  const std::string_view valueText = text.substr(eq + 1);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = target.find('.', start);
    parts.emplace_back(target.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // Catches a leading, doubled or trailing dot, as in "A..B=1", and an empty target.
    if (parts.back().empty())
      throw std::invalid_argument(fmt::format("override \"{}\" needs the form Type.Field=value", text));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2)
    throw std::invalid_argument(fmt::format("override \"{}\" needs the form Type.Field=value", text));
  const ComponentType* type = ComponentType::Find(parts[0]);
  if (!type)
    throw std::invalid_argument(
        fmt::format("override \"{}\": unknown component type \"{}\"{}", text, parts[0], DidYouMeanType(parts[0])));
  // Only the first field segment is checked here; deeper ones pass unverified.
  if (!type->FindField(parts[1])) {
    std::vector<std::string_view> fields;
    for (const FieldInfo& f : type->layout.fields) fields.push_back(f.name);
    throw std::invalid_argument(fmt::format("override \"{}\": {} has no field \"{}\"{}", text, parts[0], parts[1],
                                            DidYouMean(parts[1], fields)));
  }

  if (JsonNestingDepth(valueText) > kMaxJsonDepth)
    throw std::invalid_argument(
        fmt::format("override \"{}\": the value is nested deeper than {} levels", text, kMaxJsonDepth));
  Json value = Json::parse(valueText, nullptr, /*allow_exceptions=*/false);
  // Type.Field=3 gives a number, while Type.Field=hello fails to parse and becomes the string
  // "hello". An empty value becomes an empty string.
  if (value.is_discarded()) value = std::string(valueText);
  // Wraps from the innermost name outwards and stops before the type at index 0. For A.B.C=5,
  // value goes from 5 to {"C": 5} to {"B": {"C": 5}}.
  for (size_t i = parts.size() - 1; i >= 1; --i) value = Json{{parts[i], std::move(value)}};

  FieldOverride out;
  out.text = std::string(text);
  out.typeName = parts[0];
  out.fieldPath = std::string(target.substr(parts[0].size() + 1));
  out.fields = std::make_shared<const Json>(std::move(value));
  return out;
}

}  // namespace vx
