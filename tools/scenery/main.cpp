// The scenery kit's maker: vx_scenerymaker OUT_DIR writes, laid out as in the
// content folder, every piece as scenery/NAME.glb, the catalogue scenery/kit.json (each piece's world,
// colour, file and bounds in the engine's frame, where glTF's z is mirrored)
// and a scene per world that shows its pieces, scenes/scenery-WORLD.json.
#include "GlbFile.h"
#include "Pieces.h"
#include "Showcase.h"
#include "engine/core/FileWrite.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using Json = nlohmann::ordered_json;

// Bounds to the thousandth, so the catalogue reads the same everywhere.
double R(float v) {
  const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

// As the game writes its files: whole or not at all, never over a link or a device.
bool Write(const std::filesystem::path& file, const std::string& bytes) {
  const std::string why = vx::WriteFileAtomically(file, bytes);
  if (!why.empty()) std::fprintf(stderr, "vx_scenerymaker: cannot write %s: %s\n", file.string().c_str(), why.c_str());
  return why.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vx_scenerymaker OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::path(argv[1]) / "scenery";
  const std::filesystem::path scenes = std::filesystem::path(argv[1]) / "scenes";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::filesystem::create_directories(scenes, ec);
  Json pieces = Json::array();
  const auto all = vx::scenery::KitPieces();
  for (const auto& piece : all) {
    if (!Write(out / (piece.name + ".glb"), vx::scenery::GlbBytes(piece.shape, piece.name))) return 1;
    const glm::vec3 lo = piece.shape.Min(), hi = piece.shape.Max();
    Json p;
    p["name"] = piece.name;
    p["theme"] = piece.theme;
    p["file"] = "scenery/" + piece.name + ".glb";
    p["color"] = Json::array({R(piece.color[0]), R(piece.color[1]), R(piece.color[2])});
    p["min"] = Json::array({R(lo.x), R(lo.y), R(-hi.z)});
    p["max"] = Json::array({R(hi.x), R(hi.y), R(-lo.z)});
    p["about"] = piece.about;
    pieces.push_back(p);
  }
  // One piece a line: a change to one shows as one line in a diff.
  std::string catalogue = "{\"pieces\": [\n";
  for (size_t i = 0; i < pieces.size(); ++i)
    catalogue += " " + pieces[i].dump() + (i + 1 < pieces.size() ? ",\n" : "\n");
  catalogue += "]}\n";
  if (!Write(out / "kit.json", catalogue)) return 1;
  for (const char* theme : {"morning", "lanterns", "machine"})
    if (!Write(scenes / (std::string("scenery-") + theme + ".json"),
               vx::scenery::ShowcaseScene(all, theme).dump(1) + "\n"))
      return 1;
  return 0;
}
