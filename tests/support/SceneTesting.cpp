/*
 * Describes the fields and operations of the test components by name, and supplies the note assets
 * and on-disk content that tests load. The names are strings of their own, so renaming a member in
 * C++ leaves its described name as it was. A file made with TempContent::Write can become a Note
 * through the loader, which takes its text from a resolved file or from inline params.
 */
#include "support/SceneTesting.h"

#include <unistd.h>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vx::testing {

void Settings::Describe(TypeBuilder<Settings>& t) {
  t.Field("Gain", &Settings::Gain).Field("Points", &Settings::Points).Field("Anchor", &Settings::Anchor);
}

VX_DEFINE_COMPONENT(Probe)
void Probe::Describe(TypeBuilder<Probe>& t) {
  // The tick count, the create and destroy counters and targetResolvedAtCreate stay out of this
  // list: they record what happened to a probe.
  t.Field("Speed", &Probe::Speed)
      .Field("Count", &Probe::Count)
      .Field("Flag", &Probe::Flag)
      .Field("Label", &Probe::Label)
      .Field("Offset", &Probe::Offset)
      .Field("Tint", &Probe::Tint)
      .Field("Mode", &Probe::Mode)
      .Field("Steps", &Probe::Steps)
      .Field("Config", &Probe::Config)
      .Field("OnFire", &Probe::OnFire)
      .Field("Target", &Probe::Target)
      .Field("Peer", &Probe::Peer)
      .Field("Text", &Probe::Text)
      .Operation("Fire", &Probe::Fire)
      .Operation("Add", &Probe::Add);
}

// Samples Target at this moment, so a reference filled in later still leaves
// targetResolvedAtCreate false.
void Probe::OnCreate() {
  ++created;
  targetResolvedAtCreate = static_cast<bool>(Target);
}

VX_DEFINE_COMPONENT(Marker)
void Marker::Describe(TypeBuilder<Marker>& t) { t.Field("Value", &Marker::Value).Operation("Bump", &Marker::Bump); }

VX_DEFINE_COMPONENT(MarkerUser)
void MarkerUser::Describe(TypeBuilder<MarkerUser>& t) { t.Requires<Marker>(); }

void RegisterTestComponents() {
  ComponentType::Register(Probe::StaticType());
  ComponentType::Register(Marker::StaticType());
  ComponentType::Register(MarkerUser::StaticType());
}

void RegisterNoteLoader(AssetLibrary& library) {
  library.RegisterLoader("note", [](const AssetSource& source) -> std::unique_ptr<Asset> {
    // A resolved file wins over params when a source has both.
    if (source.resolvedFile) {
      std::ifstream in(*source.resolvedFile);
      // Without this check a file that cannot be opened would pass as an empty note.
      if (!in) throw std::runtime_error("cannot open " + source.resolvedFile->string());
      std::ostringstream text;
      text << in.rdbuf();
      return std::make_unique<Note>(source.name, text.str());
    }
    if (source.params && source.params->contains("text") && (*source.params)["text"].is_string())
      return std::make_unique<Note>(source.name, (*source.params)["text"].get<std::string>());
    throw std::runtime_error("a note needs \"file\" or params {\"text\": ...}");
  });
}

TempContent::TempContent() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "content";
  // Parameterised tests have slashes in their names, which would nest folders: "Suite.Loads/0"
  // becomes "Suite.Loads_0".
  for (char& ch : name)
    if (ch == '/') ch = '_';
  // The process id keeps test processes running at once apart. Within one test the path is the
  // same each time, so a second TempContent empties the first one's folder.
  root_ = std::filesystem::temp_directory_path() / ("vx-scene-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempContent::Write(const std::string& relative, const std::string& text) const {
  const auto path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

}  // namespace vx::testing
