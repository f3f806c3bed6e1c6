/*
 * Connects the game to the engine: it registers the component types of both, supplies the loaders
 * that turn declared asset sources into assets, and looks up the level's song. The world setup is
 * only handed the loader function, so planning a world loads nothing by itself. Loaders that need
 * the library again while they run, for a material's references or a mesh's content root, capture
 * it by reference.
 */
#include "game/GameWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiComponents.h"
#include "game/Animations/AnimationsComponents.h"
#include "game/Basic/BasicComponents.h"
#include "game/Basic/MainLine.h"
#include "game/Camera/CameraComponents.h"
#include "game/UI/UIComponents.h"

#include <fmt/format.h>

#include <stdexcept>

namespace VornexTemplate {

using namespace vx;  // the loaders name engine types only

void RegisterGameTypes() {
  vx::RegisterPhysicsComponents();
  vx::RegisterAudioComponents();
  vx::RegisterRenderComponents();
  vx::RegisterUiComponents();
  VornexTemplate::Basic::RegisterBasicComponents();
  VornexTemplate::Camera::RegisterCameraComponents();
  VornexTemplate::Animations::RegisterAnimationsComponents();
  VornexTemplate::UI::RegisterUIComponents();
}

namespace {

// Material fields may name other assets (a texture) of the same library.
class LibraryReadContext final : public ReadContext {
 public:
  explicit LibraryReadContext(const AssetLibrary& assets) : assets_(assets) {}
  // Returns a borrowed pointer to an asset the library finds. Nothing is returned after Fail, so
  // this relies on Fail not coming back.
  Asset* ResolveAsset(std::string_view kind, const std::string& name) override {
    if (Asset* a = assets_.Find(kind, name)) return a;
    Fail(fmt::format("no {} named \"{}\"", kind, name));
  }

 private:
  const AssetLibrary& assets_;
};

// The returned reference points into the source and must not outlive it. A source without a
// resolved file throws, which ends that load with the asset's kind and name in the message.
const std::filesystem::path& FileOf(const AssetSource& source) {
  if (!source.resolvedFile) throw std::runtime_error(fmt::format("{} \"{}\" needs a file", source.kind, source.name));
  return *source.resolvedFile;
}

// T must offer kAssetKind and a static Load taking a name and a file. Mesh has its own loader
// because its Load also takes the content root.
template <class T>
void RegisterFileLoader(AssetLibrary& assets) {
  assets.RegisterLoader(std::string(T::kAssetKind),
                        [](const AssetSource& s) -> std::unique_ptr<Asset> { return T::Load(s.name, FileOf(s)); });
}

}  // namespace

void RegisterAssetLoaders(vx::AssetLibrary& assets) {
  // Materials are declared inline: {"kind": "material", "name": N, "params": {"color": [...], ...}}.
  assets.RegisterLoader("material", [&assets](const AssetSource& s) -> std::unique_ptr<Asset> {
    auto material = std::make_unique<Material>(s.name);
    // Without params the material stays as its constructor made it.
    if (s.params) {
      LibraryReadContext ctx(assets);
      ReadRecord(LayoutOf<Material>(), material.get(), *s.params, ctx);
    }
    return material;
  });
  // Models name further files (buffers, images): they stay inside the content folder too.
  assets.RegisterLoader(std::string(Mesh::kAssetKind), [&assets](const AssetSource& s) -> std::unique_ptr<Asset> {
    return Mesh::Load(s.name, FileOf(s), assets.ContentRoot());
  });
  RegisterFileLoader<Texture>(assets);
  RegisterFileLoader<Sprite>(assets);
  RegisterFileLoader<Font>(assets);
  RegisterFileLoader<AnimationClip>(assets);
  RegisterFileLoader<AudioClip>(assets);
  using MakeMesh = std::unique_ptr<Mesh> (*)(std::string);
  const std::pair<const char*, MakeMesh> builtIns[] = {{"Cube", MakeCubeMesh},   {"Sphere", MakeSphereMesh},
                                                       {"Plane", MakePlaneMesh}, {"Quad", MakeQuadMesh},
                                                       {"Gem", MakeGemMesh},     {"Crown", MakeCrownMesh}};
  // These meshes need no source or file: they are added at once, under the name passed to their
  // maker, so "Cube" comes from MakeCubeMesh("Cube").
  for (const auto& [name, make] : builtIns) assets.Add(make(name));
}

void PlanGameWorld(WorldSetup& setup) { setup.assetLoaders = RegisterAssetLoaders; }

// Null when the world has no line or the line's weak reference to its song is empty, so callers
// must check. The pointer is borrowed and does not keep the source alive.
vx::AudioSource* LevelSong(vx::World& world) {
  auto* line = world.FindFirst<Basic::MainLine>();
  return line ? line->start_audio.Get() : nullptr;
}

}  // namespace VornexTemplate
