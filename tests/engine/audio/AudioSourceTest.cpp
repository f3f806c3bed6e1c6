// AudioSource on the null backend inside a running world: the behaviour the
// game's song, preview and revival steps rely on, frame by frame.
#include "TestTones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vx {
namespace {

// As a float this is not exactly 1/60, but about 8.7e-10 s more. Tests that compare positions with
// == therefore rely on the audio clock not summing this value.
constexpr float kDt = 1.0f / 60.0f;

// The fixture gives each test a world with audio and one object, "Song", whose source has the
// two-second clip and is not yet playing.
class AudioSourceWorld : public ::testing::Test {
 protected:
  AudioSourceWorld() {
    world_.AddSubsystem<Audio>();
    song_ = world_.CreateObject("Song");
    source_ = song_->AddComponent<AudioSource>();
    source_->Clip = &twoSeconds_;
  }
  // Time moves just through these calls, so after N frames at normal speed a playing source has
  // moved N/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(kDt);
  }

  // Low rate keeps long clips small; 8 kHz divides a flick second like 44.1 kHz does.
  AudioClip twoSeconds_{"two", test::Tone(440.0, 2.0, 8000)};
  // The clips are declared before the world, so they are destroyed after it and outlive the source
  // that refers to them.
  AudioClip oneSecond_{"one", test::Tone(660.0, 1.0, 8000)};
  World world_;
  // The world creates both the object and its component and owns them; these pointers are just for
  // the tests' use.
  SceneObject* song_;
  AudioSource* source_;
};

TEST_F(AudioSourceWorld, PositionAfterNFramesAt60IsExactlyNOver60ForAWholeLevel) {
  AudioClip fourMinutes{"level", test::Tone(220.0, 240.0, 8000)};
  source_->Clip = &fourMinutes;
  source_->Play();
  // The loop runs 10800 frames, or 180 s, which stays inside the 240 s clip, so the end is never
  // reached. The comparison is exact on purpose: adding up the float step would be about 9
  // microseconds off by the last frame.
  for (int n = 1; n <= 3 * 60 * 60; ++n) {
    world_.Frame(kDt);
    ASSERT_EQ(source_->Time(), n / 60.0) << "after frame " << n;
  }
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceWorld, PlayPauseAndStopFollowTheFrameLoop) {
  source_->Play();
  Frames(30);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.5);

  source_->Pause();
  // Frames that pass while paused must not count: the position stays at 30/60 s and the next 15
  // frames lead to 0.75.
  Frames(30);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.5);

  source_->Play();  // from the paused position, as the line's start step expects
  Frames(15);
  EXPECT_EQ(source_->Time(), 0.75);

  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.0);
  Frames(5);
  EXPECT_EQ(source_->Time(), 0.0);

  // Sound keeps real time whatever the game's time scale.
  world_.SetTimeScale(0.5f);
  // Stop rewound the source, so this starts at 0. Thirty frames at half time scale still give 0.5
  // s, not 0.25.
  source_->Play();
  Frames(30);
  EXPECT_EQ(source_->Time(), 0.5);
}

TEST_F(AudioSourceWorld, TheLossAndRevivalSequenceHoldsTheSetPosition) {
  source_->Play();
  Frames(45);
  // A lost run: read, pause, set back; later a crown rewinds to its time.
  const double hit = source_->Time();
  source_->Pause();
  // Writing back the position just read must change nothing. 45 frames are 0.75 s, which is sample
  // 6000 at 8 kHz, so no rounding gets in the way.
  source_->SetTime(hit);
  Frames(20);
  EXPECT_EQ(source_->Time(), hit);
  // Still paused, so the new position has to hold through the next 20 frames and become the start
  // of the next Play.
  source_->SetTime(0.25);
  Frames(20);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.25);
  source_->Play();
  Frames(6);
  // 0.25 s plus 6/60 s; neither 0.1 nor 0.35 is exact in binary, so the comparison allows for the
  // last bits.
  EXPECT_DOUBLE_EQ(source_->Time(), 0.35);
}

TEST_F(AudioSourceWorld, AtTheClipsEndItStopsUnlessLooping) {
  source_->Play();
  // The clip lasts 120 frames, so after 119 it must still be playing. This catches an end that
  // comes one frame early.
  Frames(119);
  EXPECT_TRUE(source_->IsPlaying());
  Frames(1);  // exactly 2 s: the end
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.0);

  source_->Loop = true;  // a field change applies without any call
  source_->Play();
  // 150 frames are 2.5 s, so the two-second clip wraps once and stands at 0.5 s.
  Frames(150);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.5);
}

TEST_F(AudioSourceWorld, ANewClipStopsAndRewindsAndThenPlaysItself) {
  source_->Play();
  Frames(30);
  // No frame runs between this and the checks, so a changed clip must show at once when the source
  // is asked.
  source_->Clip = &oneSecond_;
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.0);
  source_->Play();
  Frames(60);
  EXPECT_FALSE(source_->IsPlaying());  // the new clip is one second long

  // Without a clip, Play does nothing and the position reads 0.
  source_->Clip = nullptr;
  source_->Play();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.0);
}

TEST_F(AudioSourceWorld, APositionOutsideTheClipIsOneErrorAndClamped) {
  struct Case {
    double seconds;
    double expected;  // what Time() reads after
    bool error;
  };
  // The clip has 16000 samples, so the last one is number 15999, at 1.999875 s. The clip's own
  // length, 2.0 s, is thus already outside and is clamped to this, as infinity is, while a
  // negative time or NaN becomes 0.
  const double last = 15999.0 / 8000.0;  // the last sample of the two-second clip
  const Case cases[] = {
      {0.0, 0.0, false},
      {1.5, 1.5, false},
      {-1.0, 0.0, true},
      {2.0, last, true},
      {500.0, last, true},
      {std::numeric_limits<double>::quiet_NaN(), 0.0, true},
      {std::numeric_limits<double>::infinity(), last, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ErrorCapture errors;
    source_->SetTime(c.seconds);
    EXPECT_EQ(source_->Time(), c.expected);
    // Accepted positions must log nothing. A refused one logs a single line that names both the
    // object and the clip, and the assertion keeps Lines()[0] valid.
    ASSERT_EQ(errors.Lines().size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_TRUE(errors.Contains("\"Song\"")) << errors.Lines()[0];
      EXPECT_TRUE(errors.Contains("\"two\"")) << errors.Lines()[0];
    }
  }

  // A song that failed to load is silent: its load error is the only one.
  AudioClip missing{"missing"};
  source_->Clip = &missing;
  ErrorCapture errors;
  // This clip has no samples, so both positions lie outside it, but neither may log an error.
  source_->SetTime(0.0);
  source_->SetTime(12.0);
  source_->Play();
  Frames(3);
  EXPECT_TRUE(errors.Lines().empty());
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->Time(), 0.0);
}

// A scene load: the subsystem that applies it (the scene module) tears the old
// scene down in the first phase of a frame and builds the new one.
class SceneSwap final : public Subsystem {
 public:
  std::function<void(World&)> load;
  void BeginFrame(World& world) override {
    // Without a pending load a frame passes through untouched.
    if (!load) return;
    // The old scene goes first; in the other order the newly built objects would be torn down as
    // well.
    world.DestroyLoadedScene();
    load(world);
    // Clearing the function makes the load happen once. Left set, it would rebuild the scene in
    // every frame.
    load = nullptr;
  }
};

TEST_F(AudioSourceWorld, ASourceKeptAcrossLoadsPlaysOnThroughTheLoad) {
  SceneSwap& swap = world_.AddSubsystem<SceneSwap>();
  AudioClip longSong{"preview", test::Tone(220.0, 30.0, 8000)};
  source_->Clip = &longSong;
  // Marking the object before the load is what spares it from DestroyLoadedScene; "LevelSong" is
  // not marked and must disappear.
  world_.KeepAcrossLoads(*song_);
  SceneObject* level = world_.CreateObject("LevelSong");
  auto* levelSource = level->AddComponent<AudioSource>();
  levelSource->Clip = &twoSeconds_;
  levelSource->Play();
  source_->Play();
  Frames(60);

  // The new source does not exist until the load runs inside a frame, so the lambda fills this in
  // later through its reference. Both `newSong` and the lambda's `load` call fall within this
  // test's scope.
  Weak<AudioSource> newSong;
  swap.load = [&](World& w) { newSong = w.CreateObject("NextLevelSong")->AddComponent<AudioSource>(); };
  Frames(60);

  // This also proves that the load ran, without which the checks after it would mean little.
  ASSERT_TRUE(newSong);
  EXPECT_EQ(world_.FindObjectByName("LevelSong"), nullptr);
  ASSERT_EQ(world_.FindFirst<AudioSource>(), source_);  // the survivor is still the first source found
  EXPECT_TRUE(source_->IsPlaying());
  // 60 frames before the load and 60 from the loading frame on make 120, or 2.0 s.
  EXPECT_EQ(source_->Time(), 2.0);  // not a frame lost over the load
  EXPECT_FALSE(newSong->IsPlaying());
}

TEST_F(AudioSourceWorld, PlayOnCreateAndDeactivation) {
  SceneObject* jingle = world_.CreateObject("Jingle");
  // The object is made inactive before the component is added, so that Clip and PlayOnCreate are
  // set by the time the component is created. On an active object they would come too late.
  jingle->SetActive(false);
  auto* s = jingle->AddComponent<AudioSource>();
  s->Clip = &twoSeconds_;
  s->PlayOnCreate = true;
  EXPECT_FALSE(s->IsPlaying());
  jingle->SetActive(true);  // created now
  EXPECT_TRUE(s->IsPlaying());
  Frames(30);
  EXPECT_EQ(s->Time(), 0.5);
  jingle->SetActive(false);  // an inactive object is silent
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
  // PlayOnCreate works again on this second activation, and not just on the first.
  jingle->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceWorld, ACopyHasItsOwnVoice) {
  source_->Play();
  Frames(30);
  SceneObject* copy = world_.Copy(*song_);
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->Clip == source_->Clip);
  // The copy shares the clip but not the playing state: it is silent at 0 although the original is
  // in the middle of playing.
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->Time(), 0.0);
  copied->Play();
  Frames(12);
  copied->Stop();
  // The original has run 30 + 12 = 42 frames, or 0.7 s; stopping the copy did not reach it.
  EXPECT_EQ(source_->Time(), 0.7);
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceWorld, OperationsAreCallableByNameForEventLists) {
  const ComponentType& type = AudioSource::StaticType();
  // Call returns whether the name was found, so each call is asserted before its effect is
  // checked.
  ASSERT_TRUE(type.Call(*source_, "Play"));
  Frames(6);
  ASSERT_TRUE(type.Call(*source_, "Pause"));
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 0.1);
  ASSERT_TRUE(type.Call(*source_, "Stop"));
  EXPECT_EQ(source_->Time(), 0.0);
}

TEST(AudioSourceWithoutAudio, IsMuteAndHarmless) {
  // No Audio subsystem is added, so the source has no backend to play on. Its calls must do
  // nothing, and Time reads 0 even after SetTime(0.5).
  World world;
  AudioClip clip{"c", test::Tone(440.0, 1.0, 8000)};
  auto* s = world.CreateObject("S")->AddComponent<AudioSource>();
  s->Clip = &clip;
  s->Play();
  s->SetTime(0.5);
  world.Frame(kDt);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
}

TEST(AudioComponents, SceneFilesFindTheSourceAndItsFieldsByName) {
  // ComponentType::Find searches by name, so the types have to be registered first.
  RegisterAudioComponents();
  const ComponentType* type = ComponentType::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  for (const char* op : {"Play", "Pause", "Stop"}) EXPECT_NE(type->FindOperation(op), nullptr) << op;

  AudioClip song{"song"};
  // Stands in for the asset lookup of a scene load: it knows one clip, by kind and name, and
  // leaves any other request to the base class. That is how "other" ends in a FieldError below.
  struct Assets final : ReadContext {
    AudioClip* clip;
    explicit Assets(AudioClip* c) : clip(c) {}
    Asset* ResolveAsset(std::string_view kind, const std::string& name) override {
      if (kind == AudioClip::kAssetKind && name == clip->Name()) return clip;
      return ReadContext::ResolveAsset(kind, name);
    }
  } assets(&song);
  World world;
  auto* s = world.CreateObject("S")->AddComponent<AudioSource>();
  // The layout describes the fields and `record` gives access to them in this component, so the
  // JSON is written straight into `s`.
  ReadRecord(type->layout, type->record(*s),
             Json::parse(R"({"Clip": "song", "PlayOnCreate": true, "Loop": true, "Volume": 0.25})"), assets);
  EXPECT_EQ(s->Clip.Get(), &song);
  EXPECT_TRUE(s->PlayOnCreate);
  EXPECT_TRUE(s->Loop);
  EXPECT_EQ(s->Volume, 0.25f);
  EXPECT_THROW(ReadRecord(type->layout, type->record(*s), Json::parse(R"({"Clip": "other"})"), assets), FieldError);
}

TEST(AudioOneShots, PlayAtAPointAndEndWithTheirClip) {
  World world;
  Audio& audio = world.AddSubsystem<Audio>();
  AudioClip die{"die", test::Tone(300.0, 0.5, 8000)};
  AudioClip empty{"empty"};
  // Three calls leave one sound active: neither the clip without samples nor the null clip starts
  // a one-shot.
  audio.PlayClipAtPoint(&die, Vec3(1.0f, 2.0f, 3.0f));
  audio.PlayClipAtPoint(&empty, Vec3(0.0f));
  audio.PlayClipAtPoint(nullptr, Vec3(0.0f));
  EXPECT_EQ(audio.Backend().ActiveOneShots(), 1u);
  // The clip lasts 0.5 s, or 30 frames. After 29 it must still be active, and the next frame ends
  // it.
  for (int i = 0; i < 29; ++i) world.Frame(kDt);
  EXPECT_EQ(audio.Backend().ActiveOneShots(), 1u);
  world.Frame(kDt);
  EXPECT_EQ(audio.Backend().ActiveOneShots(), 0u);
}

}  // namespace
}  // namespace vx
