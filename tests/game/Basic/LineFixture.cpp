/*
 * Builds a complete small level in the constructor, steps it at a fixed 60 frames a second and
 * deletes its store file at the end. Subsystems go in before any object is created, so the line's
 * creation hook finds them in place. Input queued through the header's helpers is read when a
 * frame runs, and fired event lists report back through one static observer into a list of short
 * names.
 */
#include "LineFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <unistd.h>

namespace VornexTemplate::Basic::test {

LineFixture::LineFixture(const Options& options) {
  // Process id and object address keep two fixtures alive at once, or two test processes, off the
  // same file.
  storeFile_ = std::filesystem::temp_directory_path() / ("vx-line-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sqlite");
  std::filesystem::remove(storeFile_);
  vx::Random::Seed(1);
  auto source = std::make_unique<vx::QueuedInput>();
  // The raw pointer is kept before the input subsystem takes ownership, so tests can go on
  // queueing events.
  input_ = source.get();
  world.AddSubsystem<vx::Input>().SetSource(std::move(source));
  world.AddSubsystem<vx::Physics>();
  world.AddSubsystem<vx::Tweens>();
  world.AddSubsystem<vx::Audio>();
  world.AddSubsystem<vx::Store>(storeFile_);
  // Keeps the part after the last dot; a label without one is kept whole, since npos + 1 is 0.
  vx::EventList::SetObserver(
      [this](const vx::EventList& list) { fired_.push_back(list.label.substr(list.label.rfind('.') + 1)); });

  if (options.songSeconds > 0.0) {
    vx::ClipSamples samples;
    samples.sampleRate = 1000;
    samples.pcm.assign(static_cast<size_t>(options.songSeconds * samples.sampleRate), 0);
    song_ = std::make_unique<vx::AudioClip>("song", std::move(samples));
  } else {
    song_ = std::make_unique<vx::AudioClip>("song");
  }

  // Creation hooks wait until this scope closes at the end of the constructor, so the line sees
  // its fields already set.
  vx::World::BuildScope build(world);
  floor = world.CreateObject("Floor");
  // One unit thick and centred on the origin, so the top is at y = 0.5 and a line of height 1
  // rests at y = 1.
  floor->GetTransform().SetLocalScale({200, 1, 200});
  floor->AddComponent<vx::BoxCollider>();

  tail = world.CreateTemplate("Tail");
  tail->SetTag("LineTail");
  tail->GetTransform().SetLocalScale({1, 1, 0});

  vx::SceneObject* lineObject = world.CreateObject("Line");
  lineObject->GetTransform().SetPosition(options.linePosition);
  line = lineObject->AddComponent<MainLine>();
  line->mainObjects.Tail = tail;
  lineObject->AddComponent<vx::AudioSource>()->Clip = song_.get();
  lineObject->AddComponent<vx::Rigidbody>()->FreezeRotation = true;
  lineObject->AddComponent<vx::BoxCollider>();

  if (options.percentageText) {
    vx::SceneObject* text = world.CreateObject("Percentage");
    line->gUIObjects.PercentageText = text->AddComponent<vx::Text>();
  }
  for (auto* field : {&line->gUIObjects.GameOverInterface, &line->gUIObjects.RevivalInterface}) {
    vx::SceneObject* screen = world.CreateObject(field == &line->gUIObjects.GameOverInterface ? "Result" : "Revival");
    screen->SetActive(false);
    screen->AddComponent<vx::CanvasGroup>();
    *field = screen;
  }
  // Labels as a scene file would give them.
  vx::LabelEventLists(MainLine::StaticType().layout, line, "Line/MainLine");
}

LineFixture::~LineFixture() {
  // The observer captures this fixture, so it must go before the fixture does.
  vx::EventList::SetObserver(nullptr);
  std::filesystem::remove(storeFile_);
  std::filesystem::remove(storeFile_.string() + "-wal");
  std::filesystem::remove(storeFile_.string() + "-shm");
}

void LineFixture::Frame(int count) {
  for (int i = 0; i < count; ++i) world.Frame(1.0f / 60.0f);
}

int LineFixture::Stored(const std::string& key) const { return world.Get<vx::Store>()->GetInt(key); }

void LineFixture::Store(const std::string& key, int value) { world.Get<vx::Store>()->SetInt(key, value); }

}  // namespace VornexTemplate::Basic::test
