/*
 * Turns a live world into scene JSON and, on request, saves that to a file. One pass gives every
 * object and template that is kept an id, and a second writes each as JSON, so a reference can
 * point to an object written later. While fields are written, the writer passes itself as the
 * context, which resolves object references to ids and notes the assets used. The asset
 * declarations are therefore built last, from what that pass collected.
 */
#include "engine/core/FileWrite.h"
#include "engine/core/Reflection.h"
#include "engine/core/TreeWalk.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <set>
#include <unordered_map>

namespace vx {

namespace {

class SceneWriter final : public WriteContext {
 public:
  SceneWriter(const World& world, const AssetLibrary* assets) : world_(world), assets_(assets) {}

  // A component's own state is not scene data: the reader would refuse it.
  bool WritesInternalFields() const override { return false; }

  Json Write() {
    std::vector<const SceneObject*> objects;
    std::vector<const SceneObject*> templates;
    auto collect = [&](const SceneObject& root, std::vector<const SceneObject*>& into) {
      if (root.IsDestroying()) return;
      ForEachInTree(root, [&](const SceneObject& o) {
        if (o.IsDestroying()) return;
        // The right side is evaluated before the new entry is inserted, so ids start at 1. Objects
        // and templates share the count: three objects get 1 to 3, and two templates after them 4
        // and 5.
        ids_[&o] = static_cast<int64_t>(ids_.size() + 1);
        into.push_back(&o);
      });
    };
    for (size_t i = 0; i < world_.RootCount(); ++i) collect(world_.Root(i), objects);
    for (size_t i = 0; i < world_.TemplateCount(); ++i) collect(world_.Template(i), templates);

    Json out = Json::object();
    Json objectList = Json::array();
    for (const SceneObject* o : objects) objectList.push_back(WriteObject(*o));
    Json templateList = Json::array();
    for (const SceneObject* o : templates) templateList.push_back(WriteObject(*o));
    // Must follow both WriteObject loops: used_ is filled by AssetName and would still be empty
    // before them. Without a library the "assets" key is left out.
    if (assets_) {
      Json assetList = Json::array();
      for (const Asset* a : used_) {
        const AssetSource* src = assets_->SourceOf(*a);
        if (!src) continue;  // built in: found without a declaration
        Json decl = {{"kind", src->kind}, {"name", src->name}};
        if (src->file) decl["file"] = *src->file;
        if (src->params) decl["params"] = *src->params;
        assetList.push_back(std::move(decl));
      }
      if (!assetList.empty()) out["assets"] = std::move(assetList);
    }
    out["objects"] = std::move(objectList);
    if (!templateList.empty()) out["templates"] = std::move(templateList);
    return out;
  }

  Json ObjectId(const SceneObject& object) override {
    auto it = ids_.find(&object);
    // A reference to something outside the world (already destroyed) is written as none.
    return it == ids_.end() ? Json(nullptr) : Json(it->second);
  }

  Json AssetName(const Asset& asset) override {
    used_.insert(&asset);
    return asset.Name();
  }

 private:
  Json WriteObject(const SceneObject& o) {
    Json j = {{"id", ids_.at(&o)}, {"name", o.Name()}};
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    if (!o.ActiveSelf()) j["active"] = false;
    // at() throws for a parent without an id, so the parent must have been numbered by collect.
    if (o.Parent()) j["parent"] = ids_.at(o.Parent());
    const Transform& t = o.GetTransform();
    // Values equal to the default are left out, here and below: a position of (0, 0, 0) writes no
    // "position" key.
    if (t.LocalPosition() != kZero3) j["position"] = FieldCodec<Vec3>::Write(t.LocalPosition(), *this);
    if (t.LocalRotation() != kIdentityRotation) j["rotation"] = FieldCodec<Quat>::Write(t.LocalRotation(), *this);
    if (t.LocalScale() != kOne3) j["scale"] = FieldCodec<Vec3>::Write(t.LocalScale(), *this);
    Json comps = Json::array();
    for (const auto& c : o.Components()) {
      const ComponentType& type = c->Type();
      Json cj = {{"type", type.name}};
      if (!c->Enabled()) cj["enabled"] = false;
      Json fields = WriteRecord(type.layout, type.record(*c), *this);
      if (!fields.empty()) cj["fields"] = std::move(fields);
      // Added even with no fields written, so that the component itself is not lost.
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    return j;
  }

  const World& world_;
  const AssetLibrary* assets_;
  std::unordered_map<const SceneObject*, int64_t> ids_;
  // By kind and name, so the declarations come out in a stable order.
  struct ByKindAndName {
    bool operator()(const Asset* a, const Asset* b) const {
      // Kind decides first, then name. Assets equal in both count as one, so they yield a single
      // declaration.
      return std::pair(a->Kind(), std::string_view(a->Name())) < std::pair(b->Kind(), std::string_view(b->Name()));
    }
  };
  std::set<const Asset*, ByKindAndName> used_;
};

}  // namespace

Json SaveScene(const World& world, const AssetLibrary* assets) {
  SceneWriter writer(world, assets);
  return writer.Write();
}

void SaveSceneFile(const World& world, const std::filesystem::path& file, const AssetLibrary* assets) {
  const std::string text = SaveScene(world, assets).dump(2) + "\n";
  // An empty string means success. The whole text is built first, so an exception while
  // serializing leaves the file untouched.
  if (const std::string why = WriteFileAtomically(file, text); !why.empty())
    throw SceneError(fmt::format("{}: cannot write the file: {}", file, why));
}

}  // namespace vx
