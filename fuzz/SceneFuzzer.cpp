// A scene file, read, built, run for a frame and saved again, with the
// reflection codecs of every field kind. A refusal (vx::SceneError) is the
// expected answer to a bad file; anything else escaping, a sanitizer report,
// a hang or a leak is a fault.
#include "FuzzComponents.h"
#include "FuzzFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Material parameters name other assets of the same library.
class LibraryReadContext final : public vx::ReadContext {
 public:
  explicit LibraryReadContext(const vx::AssetLibrary& assets) : assets_(assets) {}
  vx::Asset* ResolveAsset(std::string_view kind, const std::string& name) override {
    if (vx::Asset* a = assets_.Find(kind, name)) return a;
    Fail(fmt::format("no {} named \"{}\"", kind, name));
  }

 private:
  const vx::AssetLibrary& assets_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::fuzz::RegisterFuzzComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vx::ErrorCapture errors;  // error lines are answers, not output
  vx::World world;
  auto& assets = world.AddSubsystem<vx::AssetLibrary>(vx::fuzz::ScratchFolder());
  world.AddSubsystem<vx::RenderSettings>();  // what the render components' environment writes to
  assets.RegisterLoader("material", [&assets](const vx::AssetSource& s) -> std::unique_ptr<vx::Asset> {
    auto material = std::make_unique<vx::Material>(s.name);
    if (s.params) {
      LibraryReadContext ctx(assets);
      vx::ReadRecord(vx::LayoutOf<vx::Material>(), material.get(), *s.params, ctx);
    }
    return material;
  });
  assets.Add(vx::MakeCubeMesh("Cube"));
  try {
    const vx::ParsedScene parsed = vx::ParseSceneText(text, "fuzz.json");
    vx::SceneBuildOptions options;
    options.assets = &assets;
    vx::BuildScene(world, parsed, options);
    world.Frame(1.0f / 60.0f);
    (void)vx::SaveScene(world, &assets).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const vx::SceneError&) {
  }
  return 0;
}
