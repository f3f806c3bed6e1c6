/*
 * Records guide markers from a run and adds them to the scene's JSON. Arm enables the scene's
 * makers; Write later reads the positions they dropped and adds a copy of the maker's template
 * tree for each drop, under new ids. The scene is handled as ordered JSON so its keys keep their
 * order in the output. A scene that cannot be read, matched or written ends in a RunError with
 * status 1.
 */
#include "app/run/GuideRecording.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/Basic/GuideTapMaker.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace vx::app {

namespace {

using VornexTemplate::Basic::GuideTapMaker;
using Ordered = nlohmann::ordered_json;

// The float as its shortest decimal text reads back (10.299995, not 10.299995422363281).
double Shortest(float value) { return std::stod(fmt::format("{}", value)); }

// An integer id 7 and a string id "7" give the same text, so new ids stay clear of both forms.
std::string IdText(const Ordered& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

Ordered ReadScene(const std::filesystem::path& file) {
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxSceneFileBytes, &why);
  if (!text) throw RunError(1, fmt::format("--record-guides: cannot read {}: {}", file.string(), why));
  try {
    return Ordered::parse(*text);
  } catch (const std::exception& e) {
    throw RunError(1, fmt::format("--record-guides: {}: {}", file.string(), e.what()));
  }
}

// The template id each maker entry of the file names, by the maker's object name, in file order.
std::multimap<std::string, Ordered> MakerTemplates(const Ordered& scene) {
  std::multimap<std::string, Ordered> out;
  for (const auto& o : scene.value("objects", Ordered::array()))
    for (const auto& c : o.value("components", Ordered::array()))
      if (c.value("type", "") == GuideTapMaker::kTypeName)
        out.emplace(o.value("name", ""), c.value("fields", Ordered::object()).value("GuideTap", Ordered()));
  return out;
}

// The template entries rooted at `root` (the root first, then its descendants in file order).
std::vector<Ordered> TemplateTree(const Ordered& scene, const Ordered& root) {
  std::vector<Ordered> tree;
  std::set<std::string> inTree;
  for (const auto& t : scene.value("templates", Ordered::array()))
    if (t.contains("id") && t["id"] == root) {
      tree.push_back(t);
      inTree.insert(IdText(root));
    }
  // Also guards the loop below: a root was found, so scene["templates"] exists, which operator[]
  // on a const object needs.
  if (tree.empty()) return tree;
  // Children may come before their parents: repeat until nothing joins.
  for (bool grew = true; grew;) {
    // With grandchild, child and root in file order, the first pass adds the child, the second the
    // grandchild, and the third nothing, which ends the loop. A parent is therefore placed before
    // its children.
    grew = false;
    for (const auto& t : scene["templates"]) {
      if (!t.contains("id") || inTree.count(IdText(t["id"])) || !t.contains("parent") || t["parent"].is_null())
        continue;
      if (!inTree.count(IdText(t["parent"]))) continue;
      tree.push_back(t);
      inTree.insert(IdText(t["id"]));
      grew = true;
    }
  }
  return tree;
}

void WriteAtomically(const std::filesystem::path& out, const std::string& text) {
  if (const std::string why = WriteFileAtomically(out, text); !why.empty())
    throw RunError(1, fmt::format("--record-guides: cannot write {}: {}", out.string(), why));
}

void Arm(World& world) {
  const auto makers = world.FindAll<GuideTapMaker>();
  if (makers.empty()) throw RunError(1, "--record-guides: the scene has no GuideTapMaker to record the turns with");
  for (GuideTapMaker* maker : makers) maker->SetEnabled(true);
}

size_t Write(const World& world, const std::filesystem::path& sceneFile, const std::filesystem::path& out) {
  Ordered scene = ReadScene(sceneFile);
  auto templates = MakerTemplates(scene);
  std::set<std::string> ids;
  for (const char* section : {"objects", "templates"})
    for (const auto& o : scene.value(section, Ordered::array()))
      if (o.contains("id")) ids.insert(IdText(o["id"]));
  // insert fails when the id is taken and reserves it otherwise: with marker-1 in the file, the
  // base marker gives marker-2 and then marker-3.
  const auto freshId = [&ids](const std::string& base) {
    for (int n = 1;; ++n)
      if (const std::string id = fmt::format("{}-{}", base, n); ids.insert(id).second) return id;
  };

  size_t written = 0;
  for (const GuideTapMaker* maker : world.FindAll<GuideTapMaker>()) {
    if (maker->Dropped().empty()) continue;
    // Makers are matched to the file's by their object's name, in file order.
    const auto it = templates.find(maker->Object().Name());
    if (it == templates.end() || it->second.is_null())
      throw RunError(1, fmt::format("--record-guides: {}: the GuideTapMaker on \"{}\" names no marker template",
                                    sceneFile.string(), maker->Object().Name()));
    // Copied before the erase, which invalidates the iterator. Erasing lets a second maker with
    // the same object name take another entry.
    const Ordered templateId = it->second;
    templates.erase(it);
    const std::vector<Ordered> tree = TemplateTree(scene, templateId);
    if (tree.empty())
      throw RunError(
          1, fmt::format("--record-guides: {}: no template with id {}", sceneFile.string(), IdText(templateId)));
    for (const Vec3& at : maker->Dropped()) {
      // Copies of the template's entries under fresh ids; the root at the drop, as the maker places it.
      std::map<std::string, std::string> renamed;
      // Built anew for each drop, so two copies of one template get different ids.
      for (const auto& t : tree) renamed[IdText(t["id"])] = freshId(IdText(t["id"]));
      for (Ordered entry : tree) {
        const std::string id = IdText(entry["id"]);
        entry["id"] = renamed[id];
        if (id == IdText(tree.front()["id"])) {
          entry["position"] = {Shortest(at.x), Shortest(at.y), Shortest(at.z)};
          entry["rotation"] = {90, 0, 0};
        } else {
          // The parent is in the map because TemplateTree admits a descendant only after its
          // parent.
          entry["parent"] = renamed[IdText(entry["parent"])];
        }
        scene["objects"].push_back(std::move(entry));
      }
      // Counts drops, not entries: three drops of a two-entry template add six objects and count
      // as 3.
      ++written;
    }
  }
  // Reached after the loop over the makers is done, so an error thrown above leaves the output
  // file untouched.
  WriteAtomically(out, scene.dump(1) + "\n");
  return written;
}

}  // namespace

GuideRecorder MakeGuideRecorder() { return {Arm, Write}; }

}  // namespace vx::app
