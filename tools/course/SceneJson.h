// Small builders for the scene file's JSON, shared by the steps that write a
// level: numbers to the thousandth (so the text is the same everywhere),
// vectors, colours, components and objects as docs/scene-format.md has them.
#pragma once

#include "CourseBuilder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace vx::course {

using Json = nlohmann::ordered_json;

inline double R(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0" in the file
}

inline Json V(const Vec3& v) { return Json::array({R(v[0]), R(v[1]), R(v[2])}); }
inline Json V(double x, double y, double z) { return V(Vec3{x, y, z}); }
inline Json C(const std::array<double, 3>& c) { return Json::array({R(c[0]), R(c[1]), R(c[2]), 1}); }

inline Json Component(const std::string& type, Json fields = Json::object()) {
  Json c;
  c["type"] = type;
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}

inline Json Object(const std::string& id, const std::string& name, const std::optional<std::string>& parent,
                   Json position, Json components = Json::array()) {
  Json o;
  o["id"] = id;
  o["name"] = name;
  if (parent) o["parent"] = *parent;
  o["position"] = std::move(position);
  if (!components.empty()) o["components"] = std::move(components);
  return o;
}

inline Json TriggerBox() {
  Json f;
  f["IsTrigger"] = true;
  return Component("BoxCollider", f);
}

inline Json MeshOf(const std::string& mesh, const std::string& material) {
  Json m;
  m["mesh"] = mesh;
  m["material"] = material;
  return m;
}

// A volume across the leg at song time t, thin along the heading; `ahead`
// moves it forward so that the line's front meets it at t.
inline Json Volume(const CoursePlan& plan, const std::string& id, const std::string& name, double t, double ahead,
                   Json component) {
  const Leg& leg = LegAt(plan, t);
  Vec3 p = Along(plan, t, ahead);
  p[1] += 0.5;
  Json o = Object(id, name, "course", V(p), Json::array({TriggerBox(), std::move(component)}));
  o["scale"] = leg.heading[0] != 0 ? V(1, 4, 3) : V(3, 4, 1);
  return o;
}

}  // namespace vx::course
