/*
 * Works out the new text of the build list and of the menu scene for one level, and writes
 * neither. ReadContentLevels goes through the listed scenes and gathers the menu's file and the
 * record ids in use; ChooseRecordId picks an id from that; AddLevelToMenu then reads both files
 * afresh and edits them in memory. The chosen id reaches the last step through the options, where
 * it is not tested again. A level is known in the build list by its path, but in the menu by its
 * scene file's stem.
 */
#include "MenuEntry.h"

#include "CourseDressing.h"
#include "SceneJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace vx::course {

namespace {

namespace fs = std::filesystem;

// The menu's levels stand this far apart along x under the carousel holder (docs/menu.md).
constexpr double kLevelSpacing = 7.0;
// The course's miniature fits this far across the model's island (3.2 wide).
constexpr double kModelSpan = 2.6;
// The line's own colour: the miniature's path is the road the line takes.
constexpr std::array<double, 3> kLineColour = {1, 0.85, 0.3};

// A content file's JSON and the indent it is written with (the spaces before its second line), kept when it is
// written again so that the change is only what was added.
struct JsonFile {
  Json json;
  // Stands when there is no second line or it does not begin with a space.
  int indent = 1;
};

JsonFile ReadJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MenuError(file.string() + ": cannot be read");
  std::stringstream stream;
  stream << in.rdbuf();
  const std::string text = stream.str();
  JsonFile read;
  try {
    // Json is an ordered_json, so the keys keep the file's order when the text is written again.
    read.json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw MenuError(file.string() + ": not JSON (" + e.what() + ")");
  }
  if (const size_t line = text.find('\n'); line != std::string::npos) {
    // For a brace, a newline and two spaces before the first key, the newline is at 1 and the key
    // at 4, so the indent is 4 - 1 - 1 = 2.
    const size_t first = text.find_first_not_of(' ', line + 1);
    if (first != std::string::npos && first > line + 1) read.indent = static_cast<int>(first - line - 1);
  }
  return read;
}

// dump ends without a newline, so one is added.
std::string JsonText(const JsonFile& file) { return file.json.dump(file.indent) + "\n"; }

// The scene's path as the build list names it (inside the content folder, forward slashes).
std::string ListedPath(const fs::path& content, const fs::path& scene) {
  // The result is compared as text with the build list's entries, so both paths are made canonical
  // first: content/../content/levels/a.json gives levels/a.json. The weak form also takes a scene
  // that does not exist yet.
  return fs::weakly_canonical(scene).lexically_relative(fs::weakly_canonical(content)).generic_string();
}

// Entries that are not strings are left out of the result but stay in the JSON, so they are
// written back.
std::vector<std::string> ListedScenes(const Json& build, const fs::path& file) {
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
    throw MenuError(file.string() + ": has no \"scenes\" list");
  std::vector<std::string> scenes;
  for (const auto& s : build["scenes"])
    if (s.is_string()) scenes.push_back(s.get<std::string>());
  return scenes;
}

// Visits the components of one type in file order, passing over objects and components of another
// shape. The fields are handed over as a temporary copy, empty when there are none: a visitor
// cannot edit the scene through them and must not keep a reference to them.
template <class Visit>
void ForEachComponent(const Json& scene, const std::string& type, Visit visit) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return;
  for (const auto& o : scene["objects"])
    if (o.is_object() && o.contains("components") && o["components"].is_array())
      for (const auto& c : o["components"])
        if (c.is_object() && c.value("type", "") == type) visit(o, c.contains("fields") ? c["fields"] : Json::object());
}

// The menu's entry of a level: its LevelInformation object's id, or none.
std::optional<std::string> EntryOf(const Json& menu, const std::string& sceneName) {
  // With several entries for one scene, the last one stands.
  std::optional<std::string> id;
  ForEachComponent(menu, "LevelInformation", [&](const Json& o, const Json& f) {
    if (f.value("SceneName", "") == sceneName) id = o.value("id", "");
  });
  return id;
}

// Returns a reference into the menu's objects, adding empty fields where there are none. It holds
// only until that array grows or is rebuilt.
Json& MenuSettingsFields(Json& menu, const fs::path& file) {
  for (auto& o : menu["objects"]) {
    if (!o.contains("components")) continue;
    for (auto& c : o["components"])
      if (c.value("type", "") == "MenuSettings") {
        if (!c.contains("fields")) c["fields"] = Json::object();
        return c["fields"];
      }
  }
  throw MenuError(file.string() + ": has no MenuSettings");
}

// Removes the object `id` and everything under it.
void RemoveTree(Json& objects, const std::string& id) {
  // A child may be listed before its parent, so the passes repeat until one adds nothing. With c
  // under b listed before b under a, removing a finds b in the first pass and c in the second.
  // Only a new id asks for another pass, so even a ring of parents ends.
  std::set<std::string> gone = {id};
  for (bool more = true; more;) {
    more = false;
    for (const auto& o : objects)
      if (o.contains("parent") && gone.count(o["parent"].get<std::string>()) && gone.insert(o["id"]).second)
        more = true;
  }
  Json kept = Json::array();
  for (auto& o : objects)
    if (!gone.count(o.value("id", ""))) kept.push_back(std::move(o));
  objects = std::move(kept);
}

bool HasObject(const Json& objects, const std::string& id) {
  return std::any_of(objects.begin(), objects.end(), [&](const Json& o) { return o.value("id", "") == id; });
}

Json Material(const std::string& name, const std::array<double, 3>& colour) {
  Json m;
  m["kind"] = "material";
  m["name"] = name;
  m["params"]["color"] = C(colour);
  return m;
}

// Puts `asset` in place of the asset of its name, or after the others.
void SetAsset(Json& assets, Json asset) {
  for (auto& a : assets)
    if (a.value("name", "") == asset["name"]) {
      // Replacing in place keeps the list's order and its length when a level is made again.
      a = std::move(asset);
      return;
    }
  assets.push_back(std::move(asset));
}

// Overwrites the position the object was made with. Without a yaw no rotation is written at all.
Json Placed(Json o, const Vec3& position, const Vec3& scale, std::optional<double> yaw = std::nullopt) {
  o["position"] = V(position);
  if (yaw) o["rotation"] = V(0, *yaw, 0);
  o["scale"] = V(scale);
  return o;
}

// The island and, across its top, the level's course in miniature: one bar a straight, in the line's colour.
void AddModel(Json& objects, const std::string& level, const CoursePlan& plan, const std::string& islandMaterial,
              const std::string& pathMaterial) {
  // The parts take the level's id as the start of theirs and hang below it, so RemoveTree on the
  // level takes the whole model away.
  const std::string model = level + "model";
  objects.push_back(Object(model, "Model", level, V(0, 0, 0)));
  objects.push_back(Placed(Object(level + "island", "Island", model, V(0, 0, 0),
                                  Json::array({Component("MeshRenderer", MeshOf("Cube", islandMaterial))})),
                           {0, -0.4, 0}, {3.2, 0.8, 3.2}));
  // The bounds start inside out, so the first point sets both. A plan without legs leaves them so,
  // and just the island is made.
  Vec3 low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  Vec3 high{-low[0], -low[1], -low[2]};
  for (const Leg& leg : plan.legs)
    for (const Vec3& p : {leg.from, leg.to})
      for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
  // Only the ground extent counts, not the height. A course 52 by 26 gets the scale 2.6 / 52 =
  // 0.05. The floor of 1 prevents a division by zero and limits how far a tiny course is enlarged.
  const double span = std::max({high[0] - low[0], high[2] - low[2], 1.0});
  const double scale = kModelSpan / span;
  // Centred along x and z, but measured from the lowest point in y, so the course stands on the
  // island's top at 0 (-0.4 plus half of 0.8) and is not sunk into it.
  const Vec3 centre = {(low[0] + high[0]) / 2, low[1], (low[2] + high[2]) / 2};
  for (size_t i = 0; i < plan.legs.size(); ++i) {
    const Leg& leg = plan.legs[i];
    Vec3 middle{};
    for (int k = 0; k < 3; ++k) middle[k] = ((leg.from[k] + leg.to[k]) / 2 - centre[k]) * scale;
    // Half the bar's height of 0.12, so that the bar rests on the surface.
    middle[1] += 0.06;
    double length = 0;
    for (int k = 0; k < 3; ++k) length += (leg.to[k] - leg.from[k]) * (leg.to[k] - leg.from[k]);
    // The extra 0.1 is the bar's width: each end reaches half a width past its corner. A leg of 20
    // at scale 0.05 gives 1.1.
    length = std::sqrt(length) * scale + 0.1;  // the bars meet at the corners
    objects.push_back(Placed(Object(level + "path" + std::to_string(i + 1), "Path " + std::to_string(i + 1), model,
                                    V(0, 0, 0), Json::array({Component("MeshRenderer", MeshOf("Cube", pathMaterial))})),
                             middle, {0.1, 0.12, length}, leg.yaw));
  }
}

Json Crown(const std::string& id, const std::string& name, const std::string& parent, const Vec3& at, double size,
           const std::string& material) {
  Json o = Object(id, name, parent, V(0, 0, 0), Json::array({Component("MeshRenderer", MeshOf("Crown", material))}));
  o["active"] = false;  // shown by LevelInformation from the records
  return Placed(std::move(o), at, {size, size, size});
}

// The record ids one scene of the build list uses (its line's, and its menu's levels').
void ReadRecordIds(ContentLevels& levels, const Json& json, const fs::path& file, bool isLevelsOwn,
                   const std::string& sceneName) {
  const std::string name = file.stem().string();
  // The id of the level's own scene is set apart from the used ones, otherwise the level would be
  // in its own way when made again. emplace keeps the first scene found for an id, which is the
  // one an error names.
  ForEachComponent(json, "MainLine", [&](const Json&, const Json& f) {
    if (f.contains("gUIObjects") && f["gUIObjects"].contains("LevelInformation"))
      if (const Json& info = f["gUIObjects"]["LevelInformation"]; info.contains("LevelRecordId")) {
        // The level made again takes what it had.
        if (isLevelsOwn)
          levels.ownId = info["LevelRecordId"].get<int>();
        else
          levels.usedIds.emplace(info["LevelRecordId"].get<int>(), name);
      }
  });
  if (isLevelsOwn) return;
  bool menu = false;
  ForEachComponent(json, "MenuSettings", [&](const Json&, const Json&) { menu = true; });
  if (!menu) return;
  // The first menu in the build list's order is the one to be edited; the ids in later menus still
  // count as used.
  if (levels.menuFile.empty()) levels.menuFile = file;
  ForEachComponent(json, "LevelInformation", [&](const Json&, const Json& f) {
    const std::string shown = f.value("SceneName", "");
    if (!f.contains("RecordId")) return;
    // An entry for this level is never counted as used, but gives its own id only in the menu to
    // be edited. When that entry and the level's scene hold different ids, the one read last
    // stands.
    if (shown != sceneName)
      levels.usedIds.emplace(f["RecordId"].get<int>(), shown);
    else if (file == levels.menuFile)
      levels.ownId = f["RecordId"].get<int>();
  });
}

}  // namespace

ContentLevels ReadContentLevels(const fs::path& content, const fs::path& scene) {
  ContentLevels levels;
  levels.buildFile = content / "build.json";
  const std::string listed = ListedPath(content, scene);
  for (const std::string& path : ListedScenes(ReadJsonFile(levels.buildFile).json, levels.buildFile)) {
    const fs::path file = content / path;
    const Json json = ReadJsonFile(file).json;
    // A field of the wrong type makes the JSON library throw; it is turned into a MenuError here
    // so that the message names the file.
    try {
      ReadRecordIds(levels, json, file, path == listed, scene.stem().string());
    } catch (const Json::exception& e) {
      throw MenuError(file.string() + ": " + e.what());
    }
  }
  if (levels.menuFile.empty())
    throw MenuError(levels.buildFile.string() + ": no scene of the build list has a menu (MenuSettings)");
  return levels;
}

int ChooseRecordId(const ContentLevels& levels, std::optional<int> wanted, int from) {
  if (wanted) {
    if (const auto used = levels.usedIds.find(*wanted); used != levels.usedIds.end())
      throw MenuError("record id " + std::to_string(*wanted) + " is the level " + used->second +
                      "'s: give another, or leave --record-id out for a free one");
    return *wanted;
  }
  // The old id is given up when another level uses it too, since two levels would then share their
  // records.
  if (levels.ownId && !levels.usedIds.count(*levels.ownId)) return *levels.ownId;
  // Gaps are filled: from 5, with 5, 6 and 8 used, the id is 7.
  int id = from;
  while (levels.usedIds.count(id)) ++id;
  return id;
}

ContentEdit AddLevelToMenu(const ContentLevels& levels, const fs::path& content, const fs::path& scene,
                           const CoursePlan& plan, const CourseOptions& options) {
  ContentEdit edit;
  JsonFile build = ReadJsonFile(levels.buildFile);
  const std::string listed = ListedPath(content, scene);
  const std::vector<std::string> scenes = ListedScenes(build.json, levels.buildFile);
  // A scene already listed keeps its place in the list.
  if (std::find(scenes.begin(), scenes.end(), listed) == scenes.end()) build.json["scenes"].push_back(listed);
  edit.buildText = JsonText(build);

  JsonFile menuFile = ReadJsonFile(levels.menuFile);
  Json& menu = menuFile.json;
  const std::string sceneName = scene.stem().string();
  // The settings and infos lie inside the objects array, which is rebuilt or grown further down.
  // They are used only before that happens, and a new use must keep to this order.
  Json& settings = MenuSettingsFields(menu, levels.menuFile);
  if (!settings.contains("LevelInfos") || !settings["LevelInfos"].is_array()) settings["LevelInfos"] = Json::array();
  Json& infos = settings["LevelInfos"];
  const std::string holder = settings.value("LevelModelHolder", "");
  // The level becomes a child of the holder, so without one it would have no place on the
  // carousel.
  if (holder.empty()) throw MenuError(levels.menuFile.string() + ": its MenuSettings names no LevelModelHolder");
  Json& objects = menu["objects"];

  // A level made again keeps its place on the carousel; a new one goes after the last.
  std::string id;
  double x = 0;
  // The old id is used again, so LevelInfos already names the level and is left alone. The
  // position is read before the old tree is removed, because it goes with it.
  if (const auto old = EntryOf(menu, sceneName)) {
    id = *old;
    for (const auto& o : objects)
      if (o.value("id", "") == id && o.contains("position")) x = o["position"][0].get<double>();
    RemoveTree(objects, id);
  } else {
    // The first level stands at 0. With levels at 0, 7 and 14 the new one goes to 21; a gap
    // between them is not filled.
    for (const auto& o : objects)
      if (o.value("parent", "") == holder && o.contains("position"))
        x = std::max(x, o["position"][0].get<double>() + kLevelSpacing);
    // The count is only a first guess: three entries give level3, and if an object already has
    // that id, level4 is tried next.
    for (int n = static_cast<int>(infos.size());; ++n)
      if (id = "level" + std::to_string(n); !HasObject(objects, id)) break;
    infos.push_back(id);
  }

  const Palette looks = OpeningPalette(options);
  // Named by the scene, so that a level made again replaces its own three assets and leaves those
  // of other levels.
  const std::string song = "Song " + sceneName, island = "Model " + sceneName, path = "Model Path " + sceneName;
  Json clip;
  clip["kind"] = "clip";
  clip["name"] = song;
  clip["file"] = options.clip;
  SetAsset(menu["assets"], clip);
  SetAsset(menu["assets"], Material(island, looks.floor));
  SetAsset(menu["assets"], Material(path, kLineColour));

  Json info;
  // These ids point at the crowns made at the end of the function, so both places must spell them
  // alike.
  info["ThisLevelCrownModel1"] = id + "crown1";
  info["ThisLevelCrownModel2"] = id + "crown2";
  info["ThisLevelCrownModel3"] = id + "crown3";
  info["ThisLevelCrownHolder"] = id + "crowns";
  info["ThisLevelPerfectCrownHolder"] = id + "perfect";
  info["ThisLevelSound"] = song;
  info["ThisLevelCameraBackColor"] = C(looks.sky);
  info["SceneName"] = sceneName;
  info["LevelName"] = options.name;
  info["RecordId"] = options.recordId;
  info["MaxDiamondCount"] = 10;
  info["HasCrown"] = true;
  objects.push_back(
      Object(id, "Level " + sceneName, holder, V(x, 0, 0), Json::array({Component("LevelInformation", info)})));
  AddModel(objects, id, plan, island, path);
  objects.push_back(Object(id + "crowns", "Crowns", id, V(0, 2.2, 0)));
  // The three stand at x -0.9, 0 and 0.9, numbered from 1 to match the ids given above.
  for (int i = 0; i < 3; ++i)
    objects.push_back(Crown(id + "crown" + std::to_string(i + 1), "Crown " + std::to_string(i + 1), id + "crowns",
                            {-0.9 + 0.9 * i, 0, 0}, 0.6, "Crown"));
  // Hangs from the level itself and not from the crowns' holder, so hiding that holder does not
  // hide it.
  objects.push_back(Crown(id + "perfect", "Perfect Crown", id, {0, 2.3, 0}, 1.1, "PerfectCrown"));
  // The edits went through references into menuFile, so its JSON now holds them all.
  edit.menuText = JsonText(menuFile);
  return edit;
}

}  // namespace vx::course
