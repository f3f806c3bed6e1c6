#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace vx {

// A field value forced on every component of one type as scenes load (the
// runner's --set Type.Field=value). `Field` may reach into nested records
// with dots: Type.Record.Field.
struct FieldOverride {
  std::string text;  // as given, for messages
  std::string typeName;
  std::string fieldPath;                         // "Field" or "Record.Field"
  std::shared_ptr<const nlohmann::json> fields;  // {"Record": {"Field": value}}, ready for ReadRecord
};

// Parses "Type.Field=value". The value is JSON (3, true, [1,2,3], "text"); a
// value that is not JSON is taken as a plain string. Throws
// std::invalid_argument naming what is wrong, including a type that is not
// registered or a first field segment the type does not have.
FieldOverride ParseFieldOverride(std::string_view text);

}  // namespace vx
