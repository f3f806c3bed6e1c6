/*
 * Builds the JSON of one scene, in which objects refer to their meshes and materials by name. One
 * pass over the pieces lays out those of the wanted theme from x = 0. The running x it leaves
 * behind then sizes the floor and places the camera, so both must come after the loop. Keys keep
 * the order in which they are assigned, because the JSON type is the ordered one.
 */
#include "Showcase.h"

#include <algorithm>

namespace vx::scenery {

namespace {

using Json = nlohmann::ordered_json;

struct Look {
  const char* theme;
  std::array<double, 3> sky, ground;
};

// ShowcaseScene uses the row it finds for its theme, so a theme added to main's list needs a row
// here too.
constexpr Look kLooks[] = {
    {"morning", {0.62, 0.8, 0.95}, {0.78, 0.86, 0.6}},
    {"lanterns", {0.08, 0.07, 0.18}, {0.14, 0.12, 0.2}},
    {"machine", {0.26, 0.2, 0.18}, {0.35, 0.32, 0.3}},
};

Json Rgb(const std::array<double, 3>& c) { return Json::array({c[0], c[1], c[2], 1}); }

Json Round(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

Json ShowcaseScene(const std::vector<Piece>& pieces, const std::string& theme) {
  const Look& look =
      *std::find_if(std::begin(kLooks), std::end(kLooks), [&](const Look& l) { return l.theme == theme; });
  Json assets = Json::array();
  Json objects = Json::array();
  Json ground;
  ground["kind"] = "material";
  ground["name"] = "ShowcaseGround";
  ground["params"] = {{"color", Rgb(look.ground)}};
  assets.push_back(ground);

  // Pieces side by side along x, each a gap of one unit from the next.
  double x = 0;
  for (const Piece& p : pieces) {
    if (p.theme != theme) continue;
    const glm::vec3 lo = p.shape.Min(), hi = p.shape.Max();
    // Only the slot is capped: a piece 20 wide takes 8 units of the row but stays centred on them,
    // reaching 6 past either side.
    const double width = std::min(hi.x - lo.x, 8.0f);  // the pool is shown in part
    Json mesh;
    mesh["kind"] = "mesh";
    mesh["name"] = p.name;
    mesh["file"] = "scenery/" + p.name + ".glb";
    assets.push_back(mesh);
    Json material;
    material["kind"] = "material";
    material["name"] = p.name + "-colour";
    material["params"] = {{"color", Json::array({p.color[0], p.color[1], p.color[2], 1})}};
    assets.push_back(material);
    // The x position puts the middle of the bounds in the middle of the slot, wherever the mesh
    // has its origin. For bounds 0 to 2 in a slot starting at 3, that is 3 + 1 - 0 - 1 = 3. In y,
    // the hill is left sunk as modelled and water sits 0.05 up.
    Json o;
    o["id"] = p.name;
    o["name"] = p.name;
    // Standing pieces on the ground; hanging ones with their lowest point on it.
    o["position"] =
        Json::array({Round(static_cast<float>(x + width / 2 - lo.x - (hi.x - lo.x) / 2)),
                     p.name == "water" ? Json(0.05) : Round(lo.y < 0 && p.name != "hill" ? -lo.y : 0.0f), 0});
    // These names must match the mesh and material assets pushed above for the same piece.
    o["components"] =
        Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", p.name}, {"material", p.name + "-colour"}}}}});
    objects.push_back(o);
    x += width + 1;
  }
  // Takes off the gap after the last piece: widths 2 and 4 leave x = 8, the row spans 0 to 7 and
  // its middle is 3.5.
  const double middle = (x - 1) / 2;

  Json floor;
  floor["id"] = "ground";
  floor["name"] = "Ground";
  floor["position"] = Json::array({Round(static_cast<float>(middle)), -0.1, 0});
  // The row is x - 1 long, so the floor runs 10.5 units past it at both ends.
  floor["scale"] = Json::array({Round(static_cast<float>(x + 20)), 0.2, 30});
  floor["components"] =
      Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}, {"material", "ShowcaseGround"}}}}});
  objects.push_back(floor);

  Json sun;
  sun["id"] = "sun";
  sun["name"] = "Sun";
  sun["rotation"] = Json::array({45, -35, 0});
  sun["components"] = Json::array(
      {{{"type", "Light"}, {"fields", {{"type", 1}, {"intensity", 1.0}, {"shadows", 2}, {"shadowStrength", 0.5}}}}});
  objects.push_back(sun);

  Json env;
  env["id"] = "environment";
  env["name"] = "Environment";
  env["components"] = Json::array(
      {{{"type", "Environment"},
        {"fields",
         {{"fogEnabled", false},
          {"ambientLight", theme == "lanterns" ? Json::array({0.35, 0.3, 0.45}) : Json::array({0.45, 0.45, 0.5})}}}}});
  objects.push_back(env);

  Json camera;
  camera["id"] = "camera";
  camera["name"] = "Main Camera";
  camera["tag"] = "MainCamera";
  // Height and distance grow with the row so that a longer one still fits: x = 8 gives y = 4.76
  // and z = -6.4.
  camera["position"] = Json::array({Round(static_cast<float>(middle)), Round(static_cast<float>(x * 0.22 + 3)),
                                    Round(static_cast<float>(-x * 0.55 - 2))});
  camera["rotation"] = Json::array({20, 0, 0});
  camera["components"] = Json::array(
      {{{"type", "Camera"}, {"fields", {{"clearFlags", 2}, {"backgroundColor", Rgb(look.sky)}, {"fieldOfView", 55}}}}});
  objects.push_back(camera);

  Json scene;
  scene["assets"] = assets;
  scene["objects"] = objects;
  return scene;
}

}  // namespace vx::scenery
