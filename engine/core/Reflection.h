// Field and operation reflection for components and nested records, with JSON
// as the exchange format (scene files, runner overrides, reports). A class lists
// its fields once in Describe; FieldCodec<T> says how each field type is read,
// written and, for references, remapped when a template is copied.
// Include this only in .cpp files that describe a type: it pulls in nlohmann-json.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx {

// How references in scene data become objects and assets.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The object with this id, or throws FieldError naming the id.
  virtual SceneObject* ResolveObject(const Json& id);
  // The asset of this kind and name, or throws FieldError naming it.
  virtual Asset* ResolveAsset(std::string_view kind, const std::string& name);
  std::string Path() const;
  std::vector<std::string> path;  // field names from the component down
  [[noreturn]] void Fail(const std::string& message) const { throw FieldError(Path(), message); }

  struct Scope {
    Scope(ReadContext& c, std::string name) : ctx(c) { ctx.path.push_back(std::move(name)); }
    ~Scope() { ctx.path.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ReadContext& ctx;
  };
};

// How references are written back.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // Default: objects by name (enough for reports); the scene saver writes ids.
  virtual Json ObjectId(const SceneObject& object);
  virtual Json AssetName(const Asset& asset) { return asset.Name(); }
  // Whether fields marked internal are written: yes for reports, no for a saved scene.
  virtual bool WritesInternalFields() const { return true; }
};

// Maps references into a copied tree onto the copy; anything outside maps to itself.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual SceneObject* Map(SceneObject* object) const = 0;
  virtual Component* Map(Component* component) const = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
class TypeBuilder;

// A record is a plain struct with `static void Describe(vx::TypeBuilder<T>&)`.
template <class T>
concept DescribedRecord = !std::is_base_of_v<Component, T> && requires(TypeBuilder<T> & b) {
  T::Describe(b);
};

template <class T>
concept HasRemap = requires(T& v, const RefRemap& m) {
  FieldCodec<T>::Remap(v, m);
};

template <class T>
concept HasLabel = requires(T& v, const std::string& p) {
  FieldCodec<T>::Label(v, p);
};

template <class T>
const RecordLayout& LayoutOf();

template <class T>
FieldType FieldTypeOf();

// Lists the fields (and, for components, the operations, priority and creation order) of T.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(RecordLayout& layout, ComponentType* type = nullptr) : layout_(layout), type_(type) {}

  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.type = FieldTypeOf<M>();
    f.read = [member, name](void* record, const Json& value, ReadContext& ctx) {
      ReadContext::Scope scope(ctx, name);
      FieldCodec<M>::Read(static_cast<T*>(record)->*member, value, ctx);
    };
    f.write = [member](const void* record, WriteContext& ctx) {
      return FieldCodec<M>::Write(static_cast<const T*>(record)->*member, ctx);
    };
    if constexpr (HasRemap<M>) {
      f.remap = [member](void* record, const RefRemap& m) {
        FieldCodec<M>::Remap(static_cast<T*>(record)->*member, m);
      };
    }
    if constexpr (HasLabel<M>) {
      f.label = [member, name](void* record, const std::string& prefix) {
        FieldCodec<M>::Label(static_cast<T*>(record)->*member, prefix + "." + name);
      };
    }
    layout_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(std::string name, R (C::*fn)(A...)) {
    OperationInfo op;
    op.name = std::move(name);
    op.arity = sizeof...(A);
    op.arguments = {FieldTypeOf<std::decay_t<A>>()...};
    op.call = [fn](Component& c, const Json& args) {
      CallWithArgs(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    if (type_) type_->operations.push_back(std::move(op));
    return *this;
  }

  // Declares that a T needs a `Required` on its object; when the object has
  // none, an `Added` (by default the required kind itself) is put there first.
  // `kind` names the required kind in messages (an abstract base has no type name).
  template <class Required, class Added = Required>
  requires std::is_base_of_v<Component, Required> && std::is_base_of_v<Required, Added> TypeBuilder& Requires(
      std::string kind = {}) {
    static_assert(!std::is_abstract_v<Added>, "an abstract required kind needs a concrete type to add");
    RequiredComponent r;
    r.matches = [](const Component& c) { return dynamic_cast<const Required*>(&c) != nullptr; };
    r.added = []() -> const ComponentType& { return Added::StaticType(); };
    if (kind.empty()) {
      if constexpr (requires { Required::kTypeName; }) kind = std::string(Required::kTypeName);
    }
    r.name = kind.empty() ? std::string(Added::kTypeName) : std::move(kind);
    if (type_) type_->required.push_back(std::move(r));
    return *this;
  }

  // Authoring notes on the field described last (see FieldInfo).
  TypeBuilder& Help(std::string text) {
    if (!layout_.fields.empty()) layout_.fields.back().help = std::move(text);
    return *this;
  }
  TypeBuilder& Range(float min, float max) {
    if (!layout_.fields.empty()) layout_.fields.back().range = std::pair(min, max);
    return *this;
  }
  TypeBuilder& Hidden() {
    if (!layout_.fields.empty()) layout_.fields.back().hidden = true;
    return *this;
  }
  // The field described last is the component's own state, not scene data (see FieldInfo).
  TypeBuilder& Internal() {
    if (!layout_.fields.empty()) layout_.fields.back().internal = true;
    return *this;
  }

  TypeBuilder& Priority(int priority) {
    if (type_) type_->priority = priority;
    return *this;
  }

  // When objects enter the scene together (a loaded scene, a copy, the end of
  // a build scope), creation hooks run by this order, lower first, then in
  // creation order: a type whose OnCreate others read at their own creation
  // declares a lower one.
  TypeBuilder& CreationOrder(int order) {
    if (type_) type_->creationOrder = order;
    return *this;
  }

 private:
  template <class R, class C, class... A, size_t... I>
  static void CallWithArgs(T& target, R (C::*fn)(A...), const Json& args, std::index_sequence<I...>) {
    ReadContext ctx;
    std::tuple<std::decay_t<A>...> values;
    (FieldCodec<std::decay_t<A>>::Read(std::get<I>(values), args.at(I), ctx), ...);
    (target.*fn)(std::get<I>(values)...);
  }

  RecordLayout& layout_;
  ComponentType* type_;
};

template <class T>
const RecordLayout& LayoutOf() {
  static const RecordLayout layout = [] {
    RecordLayout l;
    TypeBuilder<T> b(l);
    T::Describe(b);
    return l;
  }();
  return layout;
}

// Reads every field present in `object` into `record`; unknown names and
// internal fields are refused.
void ReadRecord(const RecordLayout& layout, void* record, const Json& object, ReadContext& ctx);
Json WriteRecord(const RecordLayout& layout, const void* record, WriteContext& ctx);
void RemapRecord(const RecordLayout& layout, void* record, const RefRemap& remap);
// Gives every event list in the record its label, `prefix.field.path`, so that
// observers can tell which list fired (the scene reader labels "Object/Type").
void LabelEventLists(const RecordLayout& layout, void* record, const std::string& prefix);

std::string_view JsonTypeName(const Json& j);

// ---- codecs -------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Read(bool& v, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail(fmt::format("expected a boolean, got {}", JsonTypeName(j)));
    v = j.get<bool>();
  }
  static Json Write(bool v, WriteContext&) { return v; }
};

// The JSON integer `j` as a T, refused (never wrapped) when it does not fit
// between `lo` and `hi`.
template <class T>
T ReadIntegerIn(const Json& j, T lo, T hi, std::string_view what, ReadContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail(fmt::format("expected {}, got {}", what, JsonTypeName(j)));
  const bool fits = j.is_number_unsigned()
                        ? j.get<uint64_t>() <= static_cast<uint64_t>(hi)
                        : std::cmp_greater_equal(j.get<int64_t>(), lo) && std::cmp_less_equal(j.get<int64_t>(), hi);
  if (!fits) ctx.Fail(fmt::format("{} does not fit: expected {} from {} to {}", j.dump(), what, lo, hi));
  return static_cast<T>(j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>()));
}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    v = ReadIntegerIn<T>(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), "an integer", ctx);
  }
  static Json Write(T v, WriteContext&) { return v; }
};

// A JSON number as a float or double; beyond the type's range it is refused
// rather than turned into infinity (and then NaN poses).
template <class T>
T ReadFloatingPoint(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail(fmt::format("expected a number, got {}", JsonTypeName(j)));
  const double d = j.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
    ctx.Fail(fmt::format("{} does not fit a {}", j.dump(), sizeof(T) == sizeof(float) ? "float" : "double"));
  return static_cast<T>(d);
}

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static void Read(T& v, const Json& j, ReadContext& ctx) { v = ReadFloatingPoint<T>(j, ctx); }
  static Json Write(T v, WriteContext&) { return v; }
};

namespace detail {
// Declared beside an enumeration that names its values (see FieldType.h):
//   constexpr bool OnlyNamedValues(Side) { return true; }
// makes the reader refuse any other number for it.
template <class T>
concept TakesOnlyNamedValues = requires(T v) {
  EnumNames(v);
  requires OnlyNamedValues(T{});
};
}  // namespace detail

// Enumerations are stored as the 32-bit integers the component defines.
template <class T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    using U = std::underlying_type_t<T>;
    // The narrower of 32 bits and the enumeration's own type.
    const int64_t lo = std::max<int64_t>(std::numeric_limits<int32_t>::min(), std::numeric_limits<U>::min());
    const int64_t hi = std::min<int64_t>(
        std::numeric_limits<int32_t>::max(),
        static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<U>::max(), std::numeric_limits<int64_t>::max())));
    const int64_t n = ReadIntegerIn<int64_t>(j, lo, hi, "an enumeration number", ctx);
    if constexpr (detail::TakesOnlyNamedValues<T>) {
      std::string names;
      for (const EnumName& e : EnumNames(T{})) {
        if (e.value == n) {
          v = static_cast<T>(n);
          return;
        }
        names += fmt::format("{}{} {}", names.empty() ? "" : ", ", e.value, e.name);
      }
      ctx.Fail(fmt::format("{} is not a value of this enumeration: expected one of {}", n, names));
    }
    v = static_cast<T>(n);
  }
  static Json Write(T v, WriteContext&) { return static_cast<int32_t>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail(fmt::format("expected a string, got {}", JsonTypeName(j)));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

void ReadFloats(float* out, size_t count, size_t minCount, const Json& j, ReadContext& ctx);

template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& v, const Json& j, ReadContext& ctx) { ReadFloats(&v.x, 2, 2, j, ctx); }
  static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static void Read(Vec3& v, const Json& j, ReadContext& ctx) { ReadFloats(&v.x, 3, 3, j, ctx); }
  static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec4> {
  static void Read(Vec4& v, const Json& j, ReadContext& ctx) { ReadFloats(&v.x, 4, 4, j, ctx); }
  static Json Write(const Vec4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Colours are [r, g, b] or [r, g, b, a]; alpha defaults to 1.
template <>
struct FieldCodec<Color> {
  static void Read(Color& v, const Json& j, ReadContext& ctx) {
    float c[4] = {0, 0, 0, 1};
    ReadFloats(c, 4, 3, j, ctx);
    v = {c[0], c[1], c[2], c[3]};
  }
  static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
  static void Read(Quat& v, const Json& j, ReadContext& ctx) {
    Vec3 e;
    ReadFloats(&e.x, 3, 3, j, ctx);
    v = FromEuler(e);
  }
  static Json Write(const Quat& v, WriteContext&) {
    const Vec3 e = ToEuler(v);
    return Json::array({e.x, e.y, e.z});
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail(fmt::format("expected an array, got {}", JsonTypeName(j)));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope scope(ctx, fmt::format("[{}]", i));
      FieldCodec<T>::Read(out[i], j[i], ctx);
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Write(item, ctx));
    return out;
  }
  static void Remap(std::vector<T>& v, const RefRemap& m) requires HasRemap<T> {
    for (auto& item : v) FieldCodec<T>::Remap(item, m);
  }
  static void Label(std::vector<T>& v, const std::string& prefix) requires HasLabel<T> {
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::Label(v[i], fmt::format("{}[{}]", prefix, i));
  }
};

template <DescribedRecord T>
struct FieldCodec<T> {
  static void Read(T& v, const Json& j, ReadContext& ctx) { ReadRecord(LayoutOf<T>(), &v, j, ctx); }
  static Json Write(const T& v, WriteContext& ctx) { return WriteRecord(LayoutOf<T>(), &v, ctx); }
  static void Remap(T& v, const RefRemap& m) { RemapRecord(LayoutOf<T>(), &v, m); }
  static void Label(T& v, const std::string& prefix) { LabelEventLists(LayoutOf<T>(), &v, prefix); }
};

// A scene object (or template) by id; null is none.
template <>
struct FieldCodec<Weak<SceneObject>> {
  static void Read(Weak<SceneObject>& v, const Json& j, ReadContext& ctx) {
    v = j.is_null() ? nullptr : ctx.ResolveObject(j);
  }
  static Json Write(const Weak<SceneObject>& v, WriteContext& ctx) {
    if (const SceneObject* o = v.Get()) return ctx.ObjectId(*o);
    return nullptr;
  }
  static void Remap(Weak<SceneObject>& v, const RefRemap& m) {
    if (SceneObject* o = v.Get()) v = m.Map(o);
  }
};

// A component by the id of its object: the first component of the field's type there.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCodec<Weak<C>> {
  static void Read(Weak<C>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    SceneObject* o = ctx.ResolveObject(j);
    C* c = o->GetComponent<C>();
    if (!c) ctx.Fail(fmt::format("object {} has no {}", j.dump(), ComponentName()));
    v = c;
  }
  static Json Write(const Weak<C>& v, WriteContext& ctx) {
    if (const C* c = v.Get()) return ctx.ObjectId(c->Object());
    return nullptr;
  }
  static void Remap(Weak<C>& v, const RefRemap& m) {
    if (C* c = v.Get()) v = static_cast<C*>(m.Map(c));
  }
  static std::string ComponentName() {
    if constexpr (requires { C::kTypeName; })
      return std::string(C::kTypeName);
    else
      return "component of that kind";
  }
};

// An asset by name; null is none.
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<Weak<A>> {
  static void Read(Weak<A>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(fmt::format("expected the name of a {}, got {}", A::kAssetKind, JsonTypeName(j)));
    Asset* a = ctx.ResolveAsset(A::kAssetKind, j.get<std::string>());
    auto* typed = dynamic_cast<A*>(a);
    if (!typed) ctx.Fail(fmt::format("asset \"{}\" is not a {}", j.get<std::string>(), A::kAssetKind));
    v = typed;
  }
  static Json Write(const Weak<A>& v, WriteContext& ctx) {
    if (const A* a = v.Get()) return ctx.AssetName(*a);
    return nullptr;
  }
};

// [{"target": id, "component": "Type", "operation": "Name", "args": [...]}, ...]
template <>
struct FieldCodec<EventList> {
  static void Read(EventList& v, const Json& j, ReadContext& ctx);
  static Json Write(const EventList& v, WriteContext& ctx);
  static void Remap(EventList& v, const RefRemap& m);
  static void Label(EventList& v, const std::string& label) { v.label = label; }
};

// ---- field types, for authoring tools ---------------------------------------

namespace detail {
template <class T>
struct ListOf : std::false_type {};
template <class E>
struct ListOf<std::vector<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct WeakOf : std::false_type {};
template <class X>
struct WeakOf<Weak<X>> : std::true_type {
  using Target = X;
};
// Found by argument-dependent lookup beside the enumeration (see EnumName).
template <class T>
concept NamesItsValues = requires(T v) {
  EnumNames(v);
};
}  // namespace detail

// Mirrors the codecs above: what each field type reads from scene data. A codec
// of its own (eases) describes itself with a static Describe().
template <class T>
FieldType FieldTypeOf() {
  using Kind = FieldType::Kind;
  FieldType t;
  if constexpr (requires { FieldCodec<T>::Describe(); }) {
    return FieldCodec<T>::Describe();
  } else if constexpr (std::is_same_v<T, bool>) {
    t.kind = Kind::Bool;
    t.name = "bool";
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    t.kind = Kind::Enumeration;
    t.name = "enumeration";
    t.min = std::max<int64_t>(std::numeric_limits<int32_t>::min(), std::numeric_limits<U>::min());
    t.max = std::min<int64_t>(
        std::numeric_limits<int32_t>::max(),
        static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<U>::max(), std::numeric_limits<int64_t>::max())));
    if constexpr (detail::NamesItsValues<T>)
      for (const EnumName& e : EnumNames(T{})) t.values.push_back(e);
  } else if constexpr (std::is_integral_v<T>) {
    t.kind = Kind::Integer;
    t.name = fmt::format("{}{}", std::is_signed_v<T> ? "int" : "uint", sizeof(T) * 8);
    t.min = static_cast<int64_t>(std::numeric_limits<T>::min());
    t.max = static_cast<int64_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::numeric_limits<T>::max()), std::numeric_limits<int64_t>::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    t.kind = Kind::Number;
    t.name = sizeof(T) == sizeof(float) ? "float" : "double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = Kind::String;
    t.name = "string";
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    t.kind = Kind::Vector;
    t.size = std::is_same_v<T, Vec2> ? 2 : std::is_same_v<T, Vec3> ? 3 : 4;
    t.name = fmt::format("Vec{}", t.size);
  } else if constexpr (std::is_same_v<T, Color>) {
    t.kind = Kind::Color;
    t.name = "Color";
  } else if constexpr (std::is_same_v<T, Quat>) {
    t.kind = Kind::Rotation;
    t.name = "rotation (Euler degrees)";
  } else if constexpr (detail::ListOf<T>::value) {
    t.kind = Kind::List;
    t.element = std::make_shared<const FieldType>(FieldTypeOf<typename detail::ListOf<T>::Element>());
    t.name = "list of " + t.element->name;
  } else if constexpr (DescribedRecord<T>) {
    t.kind = Kind::Record;
    t.name = "record";
    t.record = &LayoutOf<T>;
  } else if constexpr (std::is_same_v<T, EventList>) {
    t.kind = Kind::Events;
    t.name = "event list";
  } else if constexpr (detail::WeakOf<T>::value) {
    using X = typename detail::WeakOf<T>::Target;
    if constexpr (std::is_same_v<X, SceneObject>) {
      t.kind = Kind::ObjectRef;
      t.name = "object";
    } else if constexpr (std::is_base_of_v<Component, X>) {
      t.kind = Kind::ComponentRef;
      t.target = FieldCodec<T>::ComponentName();
      t.name = "component " + t.target;
    } else {
      t.kind = Kind::AssetRef;
      t.target = std::string(X::kAssetKind);
      t.name = "asset " + t.target;
    }
  } else {
    static_assert(sizeof(T) == 0, "a field type needs its FieldTypeOf case beside its codec");
  }
  return t;
}

// ---- component types ------------------------------------------------------

template <class T>
ComponentType MakeComponentType() {
  ComponentType t;
  t.name = std::string(T::kTypeName);
  t.ticks = !std::is_same_v<decltype(&T::Tick), decltype(&Component::Tick)>;
  t.lateTicks = !std::is_same_v<decltype(&T::LateTick), decltype(&Component::LateTick)>;
  t.triggers = !std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
               !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>;
  t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  t.clone = [](const Component& c) -> std::unique_ptr<Component> {
    return std::make_unique<T>(static_cast<const T&>(c));
  };
  t.record = [](Component& c) -> void* { return static_cast<T*>(&c); };
  t.id = NextComponentTypeId();
  TypeBuilder<T> b(t.layout, &t);
  T::Describe(b);
  return t;
}

}  // namespace vx

// Defines T::StaticType(); use once in T's .cpp (in T's namespace or qualified).
#define VX_DEFINE_COMPONENT(T)                                            \
  const ::vx::ComponentType& T::StaticType() {                            \
    static const ::vx::ComponentType type = ::vx::MakeComponentType<T>(); \
    return type;                                                          \
  }
