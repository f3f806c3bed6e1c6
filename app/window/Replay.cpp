/*
 * Records a windowed run step by step and later plays it back through the runner. While recording,
 * layers wrapped around the world's input source and sound backend append to one Replay, and
 * BeginFrame adds each step's delta and screen size. The Replay goes to JSON and back, with its
 * contents checked on the way in. For playback, a feed hands the runner the recorded deltas while
 * its own input and sound layers answer from the recording, all sharing one Playback. Attach must
 * come before the first step, and BeginFrame and EndFrame must enclose each recorded one.
 */
#include "app/window/Replay.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/FileWrite.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace vx::app {

using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every refusal of a file's contents goes through this exception type, which UseReplay catches and
// turns into a RunError.
[[noreturn]] void Bad(const std::string& message) { throw std::invalid_argument(message); }

// An hour of frames at 1000 fps with every frame's input changing is far below this.
constexpr size_t kMaxReplayBytes = size_t{512} << 20;

// Key lists are compared in order, so the same keys in another order count as a change. A field
// added to InputFrame has to be added here, in InputToJson and in FromJson, or a change in it
// alone is not kept.
bool SameInput(const InputFrame& a, const InputFrame& b) {
  return a.pointerHeld == b.pointerHeld && a.pointerPressed == b.pointerPressed &&
         a.pointerReleased == b.pointerReleased && a.pointerPosition == b.pointerPosition &&
         a.keysPressed == b.keysPressed && a.keysHeld == b.keysHeld;
}

Json InputToJson(uint64_t frame, const InputFrame& in) {
  return {{"frame", frame},
          {"held", in.pointerHeld},
          {"pressed", in.pointerPressed},
          {"released", in.pointerReleased},
          {"at", {in.pointerPosition.x, in.pointerPosition.y}},
          {"keys", in.keysPressed},
          {"keysHeld", in.keysHeld}};
}

// Floats went out as doubles holding their exact value; anything else was not written by a recorder.
float ExactFloat(const Json& j, const std::string& where) {
  if (!j.is_number()) Bad(fmt::format("{}: expected a number", where));
  const double d = j.get<double>();
  const auto f = static_cast<float>(d);
  // Widening the float back must give the same double. 0.5 passes, and so does
  // 0.10000000149011612, the float nearest to 0.1 written in full; a hand-typed 0.1 is refused
  // because rounding to a float changes it.
  if (!std::isfinite(d) || static_cast<double>(f) != d)
    Bad(fmt::format("{}: {} is not a 32-bit float", where, j.dump()));
  return f;
}

// Reads an entry's step number, which must be below `frames` and above `after`, the number of the
// entry before it. With 3 frames, 0 to 2 pass and 3 is refused. `first` switches off the order
// check, since the first entry has no predecessor and may itself be at frame 0.
uint64_t FrameOf(const Json& entry, const std::string& where, uint64_t frames, uint64_t after, bool first) {
  // `contains` comes before the lookup because indexing a const Json with a missing key is
  // undefined behaviour.
  if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_unsigned())
    Bad(fmt::format("{}: expected an object with a \"frame\"", where));
  const uint64_t frame = entry["frame"].get<uint64_t>();
  if (frame >= frames) Bad(fmt::format("{}: frame {} is past the last frame ({})", where, frame, frames));
  if (!first && frame <= after) Bad(fmt::format("{}: frames must come in increasing order", where));
  return frame;
}

std::vector<int32_t> KeyList(const Json& j, const std::string& where) {
  if (!j.is_array()) Bad(fmt::format("{}: expected an array of key codes", where));
  std::vector<int32_t> keys;
  for (const Json& k : j) {
    // Checked as 64 bits first, so that a code above INT32_MAX is refused instead of being cut
    // down by the 32-bit read below.
    if (!k.is_number_integer() || k.get<int64_t>() < 0 || k.get<int64_t>() > INT32_MAX)
      Bad(fmt::format("{}: {} is not a key code", where, k.dump()));
    keys.push_back(k.get<int32_t>());
  }
  return keys;
}

bool Flag(const Json& entry, const char* key, const std::string& where) {
  if (!entry.contains(key) || !entry[key].is_boolean())
    Bad(fmt::format("{}: \"{}\" must be true or false", where, key));
  return entry[key].get<bool>();
}

// ---- recording ----------------------------------------------------------------

}  // namespace

// What the recorder's input and sound layers write into while the world owns them.
struct ReplayRecorder::Shared {
  // Points at the recorder's own replay_ and is not owned here.
  Replay* replay = nullptr;
  uint64_t frame = 0;
  // True only between BeginFrame and EndFrame; RecordingBackend keeps readings only then.
  bool inFrame = false;
  // False until the first poll, so that the first input is kept even if it equals a default
  // InputFrame.
  bool haveInput = false;
  InputFrame lastInput;
};

namespace {

class RecordingInput final : public InputSource {
 public:
  RecordingInput(std::unique_ptr<InputSource> inner, std::shared_ptr<ReplayRecorder::Shared> shared)
      : inner_(std::move(inner)), shared_(std::move(shared)) {}
  void Poll(const FrameTime& time, InputFrame& out) override {
    // The real source fills `out` first, so the comparison sees what the game will see.
    if (inner_) inner_->Poll(time, out);
    ReplayRecorder::Shared& s = *shared_;
    // A press at frame 10 held until frame 40 gives an entry at 10, one at 11 when the pressed
    // flag drops, and nothing more until the release.
    if (!s.haveInput || !SameInput(out, s.lastInput)) {
      // Keyed by the world's frame count, the same number ReplayInput::Poll later looks entries up
      // by.
      s.replay->input.emplace_back(time.frameCount, out);
      s.lastInput = out;
      s.haveInput = true;
    }
  }

 private:
  std::unique_ptr<InputSource> inner_;
  std::shared_ptr<ReplayRecorder::Shared> shared_;
};

// Passes everything to the real backend; notes what the game reads of it.
class ForwardingBackend : public AudioBackend {
 public:
  // IsPlaying and Time are not forwarded here. They are the two answers a replay holds, so
  // RecordingBackend and ReplayBackend each define their own.
  explicit ForwardingBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}
  std::string_view Name() const override { return inner_->Name(); }
  VoiceId CreateVoice() override { return inner_->CreateVoice(); }
  void DestroyVoice(VoiceId v) override { inner_->DestroyVoice(v); }
  void SetClip(VoiceId v, std::shared_ptr<const ClipSamples> clip) override { inner_->SetClip(v, std::move(clip)); }
  void Play(VoiceId v) override { inner_->Play(v); }
  void Pause(VoiceId v) override { inner_->Pause(v); }
  void Stop(VoiceId v) override { inner_->Stop(v); }
  void SetTime(VoiceId v, double seconds) override { inner_->SetTime(v, seconds); }
  void SetLoop(VoiceId v, bool loop) override { inner_->SetLoop(v, loop); }
  void SetVolume(VoiceId v, float volume) override { inner_->SetVolume(v, volume); }
  void PlayOneShot(std::shared_ptr<const ClipSamples> clip, const Vec3& position, float volume) override {
    inner_->PlayOneShot(std::move(clip), position, volume);
  }
  size_t ActiveOneShots() override { return inner_->ActiveOneShots(); }
  void SetListenerPose(const Vec3& position, const Quat& rotation) override {
    inner_->SetListenerPose(position, rotation);
  }
  void Advance(double seconds) override { inner_->Advance(seconds); }

 protected:
  std::unique_ptr<AudioBackend> inner_;
};

// Hands the game the real backend's answers unchanged and appends each one read inside a step to
// the recording.
class RecordingBackend final : public ForwardingBackend {
 public:
  RecordingBackend(std::unique_ptr<AudioBackend> inner, std::shared_ptr<ReplayRecorder::Shared> shared)
      : ForwardingBackend(std::move(inner)), shared_(std::move(shared)) {}
  bool IsPlaying(VoiceId v) override { return Keep(inner_->IsPlaying(v)); }
  double Time(VoiceId v) override { return Keep(inner_->Time(v)); }

 private:
  // T is bool for IsPlaying and double for Time, which picks the alternative stored in the
  // Reading. Playback::Next later asks for the same kind, so the two types must stay distinct.
  template <class T>
  T Keep(T value) {
    ReplayRecorder::Shared& s = *shared_;
    if (!s.inFrame) return value;
    auto& readings = s.replay->readings;
    // The first read of a step opens that step's group and later reads join it. Steps without
    // reads therefore leave no group, and groups stay in increasing frame order, as FromJson
    // requires.
    if (readings.empty() || readings.back().first != s.frame)
      readings.emplace_back(s.frame, std::vector<Replay::Reading>{});
    readings.back().second.emplace_back(value);
    return value;
  }
  std::shared_ptr<ReplayRecorder::Shared> shared_;
};

}  // namespace

// The layers reach replay_ through this raw pointer, so the recorder has to stay at the same
// address while it is attached.
ReplayRecorder::ReplayRecorder() : shared_(std::make_shared<Shared>()) { shared_->replay = &replay_; }
// The layers in the world co-own Shared and may outlive the recorder, so its pointer into this
// object is cleared. RecordingInput writes through it unchecked: no step may run after this.
ReplayRecorder::~ReplayRecorder() { shared_->replay = nullptr; }

void ReplayRecorder::Attach(World& world, const RunOptions& options) {
  // Assigned in place, so the pointer in shared_ remains valid.
  replay_ = Replay{};
  replay_.scene = options.scene;
  replay_.seed = options.seed;
  replay_.quality = QualitySettings::Of(world).CurrentLevel();
  // Copied before the run can change any record, since playback has to start from the same values.
  if (const Store* store = world.Get<Store>()) replay_.store = store->All();
  // The world's own source moves into the wrapper, which polls it from then on.
  if (Input* input = world.Get<Input>())
    input->SetSource(std::make_unique<RecordingInput>(input->TakeSource(), shared_));
  if (Audio* audio = world.Get<Audio>())
    audio->WrapBackend([this](std::unique_ptr<AudioBackend> inner) -> std::unique_ptr<AudioBackend> {
      return std::make_unique<RecordingBackend>(std::move(inner), shared_);
    });
}

void ReplayRecorder::BeginFrame(World& world, float delta) {
  // Taken before the push, so the first step is number 0 and `frame` is the index of its own
  // delta.
  shared_->frame = replay_.deltas.size();
  replay_.deltas.push_back(delta);
  const Vec2 screen = UiSystem::Of(world).ScreenSize();
  // Only a change is stored: sizes A, A, B over steps 0 to 2 give entries at 0 and 2. The first
  // step always gets one, because the list is empty.
  if (replay_.screens.empty() || !(replay_.screens.back().second == screen))
    replay_.screens.emplace_back(shared_->frame, screen);
  // Set last, after the recorder's own look at the world, so that only reads made during the step
  // count.
  shared_->inFrame = true;
}

void ReplayRecorder::EndFrame() { shared_->inFrame = false; }

// ---- the file -------------------------------------------------------------------

Json Replay::ToJson() const {
  Json j;
  j["replay"] = kFormat;
  j["scene"] = scene;
  j["seed"] = seed;
  j["quality"] = quality;
  j["store"] = store;
  // Repeats the length of `deltas`, so that FromJson can notice when the two disagree.
  j["frames"] = deltas.size();
  j["deltas"] = deltas;
  Json in = Json::array();
  for (const auto& [frame, frameInput] : input) in.push_back(InputToJson(frame, frameInput));
  j["input"] = std::move(in);
  Json sizes = Json::array();
  for (const auto& [frame, size] : screens) sizes.push_back({{"frame", frame}, {"size", {size.x, size.y}}});
  j["screens"] = std::move(sizes);
  Json reads = Json::array();
  for (const auto& [frame, values] : readings) {
    Json list = Json::array();
    // Each reading keeps its JSON type, boolean or number, and that alone tells FromJson which
    // kind it was.
    for (const Reading& r : values) std::visit([&](auto v) { list.push_back(v); }, r);
    reads.push_back({{"frame", frame}, {"reads", std::move(list)}});
  }
  j["readings"] = std::move(reads);
  return j;
}

// Builds the Replay field by field and throws at the first thing wrong, so a caller never receives
// a half-filled one. Messages start with `label` and, inside a list, give the index of the entry.
Replay Replay::FromJson(const Json& j, const std::string& label) {
  if (!j.is_object() || !j.contains("replay")) Bad(fmt::format("{}: not a replay (no \"replay\" field)", label));
  if (j["replay"] != kFormat)
    Bad(fmt::format("{}: replay format {} is not one this build reads ({})", label, j["replay"].dump(), kFormat));
  // All keys are checked up front, so the lookups below can index `j` without testing again.
  for (const char* key : {"scene", "seed", "quality", "store", "frames", "deltas", "input", "screens", "readings"})
    if (!j.contains(key)) Bad(fmt::format("{}: missing \"{}\"", label, key));
  Replay r;
  if (!j["scene"].is_string() || j["scene"].get<std::string>().empty())
    Bad(fmt::format("{}: \"scene\" must name a scene", label));
  r.scene = j["scene"].get<std::string>();
  if (!j["seed"].is_number_unsigned()) Bad(fmt::format("{}: \"seed\" must be a whole number", label));
  r.seed = j["seed"].get<uint64_t>();
  if (!j["quality"].is_number_integer() || j["quality"].get<int64_t>() < 0 ||
      j["quality"].get<int64_t>() >= QualitySettings::kLevelCount)
    Bad(fmt::format("{}: \"quality\" must be a quality level (0 to {})", label, QualitySettings::kLevelCount - 1));
  r.quality = j["quality"].get<int>();
  if (!j["store"].is_object()) Bad(fmt::format("{}: \"store\" must be an object of integers", label));
  for (const auto& [key, value] : j["store"].items()) {
    if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)
      Bad(fmt::format("{}: store[\"{}\"] must be a 32-bit integer", label, key));
    r.store[key] = value.get<int>();
  }
  const Json& deltas = j["deltas"];
  // The count must match the list: a file saying 100 frames with 99 deltas is refused.
  if (!deltas.is_array() || !j["frames"].is_number_unsigned() || j["frames"].get<uint64_t>() != deltas.size())
    Bad(fmt::format("{}: \"deltas\" must hold one number for each of the \"frames\"", label));
  r.deltas.reserve(deltas.size());
  for (size_t i = 0; i < deltas.size(); ++i) {
    const float d = ExactFloat(deltas[i], fmt::format("{}: deltas[{}]", label, i));
    // A delta of zero is accepted.
    if (d < 0.0f) Bad(fmt::format("{}: deltas[{}] is negative", label, i));
    r.deltas.push_back(d);
  }
  // Bounds the frame numbers in the three lists below, so the deltas have to be read first.
  const uint64_t frames = r.deltas.size();
  auto list = [&](const char* key) -> const Json& {
    if (!j[key].is_array()) Bad(fmt::format("{}: \"{}\" must be an array", label, key));
    return j[key];
  };
  const Json& input = list("input");
  for (size_t i = 0; i < input.size(); ++i) {
    const std::string where = fmt::format("{}: input[{}]", label, i);
    const Json& e = input[i];
    // The entry before is the last one already stored in `r`, so each entry must be appended
    // before the next is checked.
    const uint64_t frame = FrameOf(e, where, frames, i ? r.input.back().first : 0, i == 0);
    InputFrame in;
    in.pointerHeld = Flag(e, "held", where);
    in.pointerPressed = Flag(e, "pressed", where);
    in.pointerReleased = Flag(e, "released", where);
    if (!e.contains("at") || !e["at"].is_array() || e["at"].size() != 2)
      Bad(fmt::format("{}: \"at\" must be [x, y]", where));
    in.pointerPosition = {ExactFloat(e["at"][0], where + ".at"), ExactFloat(e["at"][1], where + ".at")};
    if (!e.contains("keys") || !e.contains("keysHeld")) Bad(fmt::format("{}: needs \"keys\" and \"keysHeld\"", where));
    in.keysPressed = KeyList(e["keys"], where + ".keys");
    in.keysHeld = KeyList(e["keysHeld"], where + ".keysHeld");
    r.input.emplace_back(frame, std::move(in));
  }
  const Json& screens = list("screens");
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string where = fmt::format("{}: screens[{}]", label, i);
    const uint64_t frame = FrameOf(screens[i], where, frames, i ? r.screens.back().first : 0, i == 0);
    // A missing "size" yields null, which the array test refuses. FrameOf has already made sure
    // the entry is an object, as value() throws its own exception type on anything else.
    const Json& size = screens[i].value("size", Json());
    if (!size.is_array() || size.size() != 2) Bad(fmt::format("{}: \"size\" must be [width, height]", where));
    r.screens.emplace_back(frame, Vec2{ExactFloat(size[0], where), ExactFloat(size[1], where)});
  }
  const Json& readings = list("readings");
  for (size_t i = 0; i < readings.size(); ++i) {
    const std::string where = fmt::format("{}: readings[{}]", label, i);
    const uint64_t frame = FrameOf(readings[i], where, frames, i ? r.readings.back().first : 0, i == 0);
    const Json& reads = readings[i].value("reads", Json());
    if (!reads.is_array()) Bad(fmt::format("{}: \"reads\" must be an array", where));
    std::vector<Reading> values;
    for (const Json& v : reads) {
      // Booleans and numbers stay apart here, because playback refuses a reading of the other
      // kind.
      if (v.is_boolean())
        values.emplace_back(v.get<bool>());
      else if (v.is_number() && std::isfinite(v.get<double>()))
        values.emplace_back(v.get<double>());
      else
        Bad(fmt::format("{}: {} is neither a playing flag nor a position", where, v.dump()));
    }
    r.readings.emplace_back(frame, std::move(values));
  }
  return r;
}

Replay Replay::FromFile(const fs::path& file) {
  std::string why;
  // Files over kMaxReplayBytes (512 MiB) are not accepted; `why` carries the reason into the
  // exception.
  const auto doc = ReadJsonFile(file, kMaxReplayBytes, "replay", &why);
  if (!doc) Bad(fmt::format("{}: {}", file.string(), why));
  return FromJson(*doc, file.string());
}

bool Replay::WriteFile(const fs::path& file) const {
  std::error_code ec;
  // An error here is not reported on its own: if the folder is not there, the write below fails
  // and gives the reason.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (const std::string why = WriteFileAtomically(file, ToJson().dump() + "\n"); !why.empty()) {
    LogError("cannot write the replay {}: {}", file.string(), why);
    return false;
  }
  return true;
}

// Picks a free name for this second, writes the file, then prunes. Nothing is removed when the
// write fails, so older replays survive a full disk.
fs::path KeepReplay(const Replay& replay, const fs::path& folder, size_t keep) {
  // Names sort by time; the counter tells apart runs ended in the same second.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", now);
  std::error_code ec;
  // Lists the replays in `folder`, oldest first by name. A folder that does not exist yet gives an
  // empty list, and WriteFile creates it afterwards. Files with other names are left out, so
  // pruning does not touch them.
  auto listed = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file(ec) && name.starts_with("replay-") && entry.path().extension() == ".json")
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  // After the newest of the same second, so that names keep the order runs ended in.
  const std::string prefix = fmt::format("replay-{}-", stamp);
  int next = 0;
  for (const fs::path& f : listed()) {
    const std::string name = f.stem().string();
    // With files of this second ending in -0000 and -0003, `next` becomes 4 and the new one ends
    // in -0004. The gap is not filled, since a lower number would sort before a run that ended
    // earlier.
    if (name.starts_with(prefix)) next = std::max(next, std::atoi(name.c_str() + prefix.size()) + 1);
  }
  const fs::path file = folder / fmt::format("{}{:04}.json", prefix, next);
  if (!replay.WriteFile(file)) return {};
  // Listed again so that the new file counts towards `keep`. With 22 files and a `keep` of 20, i +
  // 20 < 22 holds for 0 and 1, and the two oldest go. Adding on the left avoids an unsigned
  // subtraction that would wrap when there are fewer files than `keep`.
  const std::vector<fs::path> kept = listed();
  for (size_t i = 0; i + keep < kept.size(); ++i) fs::remove(kept[i], ec);
  return file;
}

// ---- playing back ----------------------------------------------------------------

namespace {

// Where the recording is now, shared by the feed and the layers it puts in the world.
struct Playback {
  Replay replay;
  // The step being played; it moves on only in EndFrame.
  uint64_t frame = 0;
  // `input`, `screen` and `reading` index the replay's lists and only move forward; `read` counts
  // the answers already given from the current readings group.
  size_t input = 0, screen = 0, reading = 0, read = 0;
  bool diverged = false;

  // The recorded answer to the game's next read this frame, if it has one of that kind.
  template <class T>
  std::optional<T> Next() {
    // Passes over groups of earlier steps, including any answers the game did not ask for, so one
    // divergence does not shift the answers of later steps.
    while (reading < replay.readings.size() && replay.readings[reading].first < frame) {
      ++reading;
      read = 0;
    }
    if (reading < replay.readings.size() && replay.readings[reading].first == frame) {
      const auto& values = replay.readings[reading].second;
      // The answer is used up only when its kind matches. With true and 1.5 recorded for a step,
      // IsPlaying then Time get them in turn; a third read finds nothing and counts as a
      // divergence.
      if (read < values.size() && std::holds_alternative<T>(values[read])) return std::get<T>(values[read++]);
    }
    Diverged("read the song's clock where the recording did not");
    return std::nullopt;
  }
  // After each frame: the game read all that the recording did.
  void EndFrame() {
    if (reading < replay.readings.size() && replay.readings[reading].first == frame &&
        read < replay.readings[reading].second.size())
      Diverged("read the song's clock less often than the recording did");
    // Moved on last, because the check above needs the number of the step that just ended.
    ++frame;
  }
  void Diverged(const char* what) {
    // Only the first divergence is logged, since later ones may simply follow from it. The run
    // itself goes on.
    if (diverged) return;
    diverged = true;
    LogError("replay: at frame {} the game {}; from here on the run may differ from the one recorded", frame, what);
  }
};

// Replaces the world's input source and repeats the recorded input in force at each frame.
class ReplayInput final : public InputSource {
 public:
  explicit ReplayInput(std::shared_ptr<Playback> playback) : p_(std::move(playback)) {}
  void Poll(const FrameTime& time, InputFrame& out) override {
    // Moves to the last entry at or before this frame. With entries at 0, 5 and 9, frame 7 uses
    // the one at 5. If even the first entry lies ahead, `out` is left as it came.
    const auto& input = p_->replay.input;
    while (p_->input + 1 < input.size() && input[p_->input + 1].first <= time.frameCount) ++p_->input;
    if (p_->input < input.size() && input[p_->input].first <= time.frameCount) out = input[p_->input].second;
  }

 private:
  std::shared_ptr<Playback> p_;
};

// Answers the game's reads from the recording, while all other calls still reach the inner
// backend.
class ReplayBackend final : public ForwardingBackend {
 public:
  ReplayBackend(std::unique_ptr<AudioBackend> inner, std::shared_ptr<Playback> playback)
      : ForwardingBackend(std::move(inner)), p_(std::move(playback)) {}
  bool IsPlaying(VoiceId v) override {
    // The inner backend's answer is the fallback once the recording has none of this kind to give.
    const bool own = inner_->IsPlaying(v);
    return p_->Next<bool>().value_or(own);
  }
  double Time(VoiceId v) override {
    const double own = inner_->Time(v);
    return p_->Next<double>().value_or(own);
  }

 private:
  std::shared_ptr<Playback> p_;
};

// Drives the runner from a recording. For each step NextFrame supplies the delta, the world runs
// with the replay layers in place, and StepDone moves the shared Playback on.
class ReplayFeed final : public FrameFeed {
 public:
  explicit ReplayFeed(Replay replay) : p_(std::make_shared<Playback>()) { p_->replay = std::move(replay); }

  void Attach(World& world, const RunOptions&) override {
    const Replay& r = p_->replay;
    // The starting state goes in here, as ReplayRecorder::Attach captured it.
    QualitySettings::Of(world).SetLevel(r.quality);
    if (Store* store = world.Get<Store>())
      store->SetInts(r.store);  // one transaction, however many records the replay holds
    if (Input* input = world.Get<Input>()) input->SetSource(std::make_unique<ReplayInput>(p_));
    if (Audio* audio = world.Get<Audio>())
      audio->WrapBackend([this](std::unique_ptr<AudioBackend> inner) -> std::unique_ptr<AudioBackend> {
        return std::make_unique<ReplayBackend>(std::move(inner), p_);
      });
  }

  // Each recorded step is a frame of its own: nothing is drawn headless.
  std::optional<FrameSteps> NextFrame(World& world) override {
    Playback& p = *p_;
    // No deltas left: an empty result means the recording has nothing more to play.
    if (p.frame >= p.replay.deltas.size()) return std::nullopt;
    const auto& screens = p.replay.screens;
    // Applied before the step, as the recorder noted the size before it. With entries at 0 and
    // 120, steps 0 to 119 keep the first size.
    while (p.screen < screens.size() && screens[p.screen].first <= p.frame) {
      UiSystem::Of(world).SetScreenSize(screens[p.screen].second);
      ++p.screen;
    }
    // p.frame is not advanced here but in StepDone, so each call must be followed by its step
    // before the next one.
    return FrameSteps{1, p.replay.deltas[p.frame]};
  }
  void StepDone(World&) override { p_->EndFrame(); }
  void FrameDone(World&) override {}
  Json Describe() const override { return nullptr; }
  void RunEnded(World&, const Json&) override {}

 private:
  std::shared_ptr<Playback> p_;
};

}  // namespace

// The file is read and checked in full before `options` is touched, so a refused replay leaves
// them as they were.
void UseReplay(RunOptions& options, const fs::path& file) {
  Replay replay;
  try {
    replay = Replay::FromFile(file);
  } catch (const std::invalid_argument& e) {
    // Only the type of the exception changes; the message with the file's name is passed on.
    throw RunError(2, e.what());
  }
  options.scene = replay.scene;
  options.seed = replay.seed;
  // Its length is known, so a screenshot past it is refused before the run, as for any run.
  if (!options.frames && !options.seconds) options.frames = replay.deltas.size();
  // Last, because the move empties `replay` and the lines above still read from it.
  options.feed = std::make_shared<ReplayFeed>(std::move(replay));
}

}  // namespace vx::app
