// What kind of value a designer-set field holds, for authoring tools: `vornex
// types` prints it and `vornex schema` turns it into a JSON Schema. Built from
// the field's C++ type when the field is registered (TypeBuilder::Field), so
// it cannot drift from what the scene reader accepts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct RecordLayout;

// One named value of an enumeration. An enumeration used as a field names its
// values with a function found by argument-dependent lookup, declared beside it:
//   constexpr std::array<vx::EnumName, 2> EnumNames(Side) { return {{{"Left", 0}, {"Right", 1}}}; }
// The reader takes any number in range for it, unless the enumeration also
// declares that it has no meaning for others:
//   constexpr bool OnlyNamedValues(Side) { return true; }
struct EnumName {
  std::string_view name;
  int32_t value = 0;
};

struct FieldType {
  enum class Kind {
    Bool,
    Integer,  // min..max
    Number,   // float or double
    String,
    Enumeration,   // stored as its integer; `values` names them
    NamedValue,    // stored as one of the names in `values` (eases)
    Vector,        // `size` numbers (Vec2, Vec3, Vec4)
    Color,         // 3 or 4 numbers, alpha defaults to 1
    Rotation,      // Euler degrees, 3 numbers
    List,          // of `element`
    Record,        // nested fields: `record`
    ObjectRef,     // an object or template id, or null
    ComponentRef,  // an object id whose `target` component is meant, or null
    AssetRef,      // the name of an asset of kind `target`, or null
    Events,        // an event list: listeners
  };
  Kind kind = Kind::Number;
  std::string name;                           // as people read it: "float", "int32", "Vec3", "list of float", "FogMode"
  int64_t min = 0, max = 0;                   // Integer, Enumeration: the span the reader accepts
  int size = 0;                               // Vector
  std::vector<EnumName> values;               // Enumeration, NamedValue
  std::shared_ptr<const FieldType> element;   // List
  const RecordLayout& (*record)() = nullptr;  // Record: its fields (a function, so a record may hold a list of itself)
  std::string target;                         // ComponentRef: the type's name; AssetRef: the kind
};

}  // namespace vx
