/*
 * Plays a scene by its options and returns or writes a JSON report of what happened. PlanRun
 * checks the options into a RunPlan, BuildRunWorld makes the world from it, LoadRunScene or a hook
 * fills it, RunFrames steps it and MakeReport reads the end state; RunHeadless keeps that order.
 * RunAndReport wraps it for a command line, turning a RunError into an exit status, and
 * AddRunCommand binds the options to the run subcommand. The stages share the plan and the world.
 */
#include "app/run/Runner.h"

#include "app/commands/ArgumentChecks.h"
#include "app/run/ContentLocation.h"
#include "app/run/ImitatedDisplay.h"
#include "app/run/InputScript.h"
#include "app/run/RunScreenshots.h"
#include "engine/core/EventList.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/FieldOverride.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBuilder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx::app {

using Json = nlohmann::json;

namespace {

// "Object/Type.Field.Sub" or "Object/position" (rotation, scale, active).
struct Probe {
  std::string text;
  std::string object;
  std::string pose;  // position, rotation, scale, active; empty for a field
  const ComponentType* type = nullptr;
  std::vector<std::string> path;  // field, then nested record fields
};

constexpr std::string_view kPoseWords[] = {"position", "rotation", "scale", "active"};

// Splits a probe at its last slash, so the object's name may hold slashes itself: A/B/Text.text is
// field text of Text on A/B. Type and field names are checked here, before the run, so a misspelt
// one ends with status 2; whether the object exists is left to Read, since a scene may bring it
// later. The flag is used for the messages.
Probe ParseProbe(const std::string& text, const char* flag) {
  Probe p;
  p.text = text;
  const size_t slash = text.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size())
    throw RunError(2, fmt::format("{} \"{}\" needs the form Object/Type.Field or Object/position", flag, text));
  p.object = text.substr(0, slash);
  const std::string rest = text.substr(slash + 1);
  for (std::string_view w : kPoseWords)
    if (rest == w) {
      p.pose = rest;
      return p;
    }
  size_t start = 0;
  std::vector<std::string> parts;
  while (true) {
    const size_t dot = rest.find('.', start);
    parts.push_back(rest.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
    throw RunError(2, fmt::format("{} \"{}\" needs the form Object/Type.Field or Object/position", flag, text));
  p.type = ComponentType::Find(parts[0]);
  if (!p.type) throw RunError(2, fmt::format("{} \"{}\": unknown component type \"{}\"", flag, text, parts[0]));
  const FieldInfo* field = p.type->FindField(parts[1]);
  if (!field) throw RunError(2, fmt::format("{} \"{}\": {} has no field \"{}\"", flag, text, parts[0], parts[1]));
  p.path.assign(parts.begin() + 1, parts.end());
  if (p.path.size() > 1) {
    // Nested record fields are checked on a default component: its value
    // has every field of the record.
    const std::unique_ptr<Component> sample = p.type->create();
    WriteContext ctx;
    Json value = field->write(p.type->record(*sample), ctx);
    std::string at = parts[0] + "." + parts[1];
    for (size_t i = 1; i < p.path.size(); ++i) {
      if (!value.is_object() || !value.contains(p.path[i]))
        throw RunError(2, fmt::format("{} \"{}\": {} has no field \"{}\"", flag, text, at, p.path[i]));
      // The nested value is copied out before value is overwritten, as it lives inside value.
      value = Json(value[p.path[i]]);
      at += "." + p.path[i];
    }
  }
  return p;
}

// Expects one of kPoseWords; a word that is not position, rotation or scale falls through to the
// active flag. Scale is the object's local one.
Json PoseValue(const SceneObject& o, std::string_view word) {
  WriteContext ctx;
  const Transform& t = o.GetTransform();
  if (word == "position") return FieldCodec<Vec3>::Write(t.Position(), ctx);
  if (word == "rotation") return FieldCodec<Vec3>::Write(t.Euler() + Vec3(0.0f), ctx);  // + 0 turns -0 into 0
  if (word == "scale") return FieldCodec<Vec3>::Write(t.LocalScale(), ctx);
  return o.ActiveSelf();
}

// The probed value now; null when its object or component is gone.
Json Read(const World& world, const Probe& p) {
  // Looked up by name on each call and not kept, so an object destroyed or replaced between steps
  // gives null or the new one instead of a dangling pointer.
  SceneObject* o = FindObjectByNameAnywhere(world, p.object);
  if (!o) return nullptr;
  if (!p.pose.empty()) return PoseValue(*o, p.pose);
  Component* c = o->GetComponent(*p.type);
  if (!c) return nullptr;
  WriteContext ctx;
  Json value = p.type->FindField(p.path[0])->write(p.type->record(*c), ctx);
  for (size_t i = 1; i < p.path.size(); ++i) {
    if (!value.is_object() || !value.contains(p.path[i])) return nullptr;
    value = Json(value[p.path[i]]);
  }
  return value;
}

// Pose values go through PoseValue, so an object's report and a probe of it agree. Components are
// written in full for --object and left out for --field, which adds just the fields asked for.
Json ObjectState(const SceneObject& o, bool withComponents) {
  Json j = {{"active", o.ActiveSelf()}, {"activeInHierarchy", o.ActiveInHierarchy()}, {"tag", o.Tag()}};
  for (std::string_view w : {"position", "rotation", "scale"}) j[std::string(w)] = PoseValue(o, w);
  if (withComponents) {
    WriteContext ctx;
    Json comps = Json::array();
    for (const auto& c : o.Components())
      comps.push_back({{"type", c->Type().name},
                       {"enabled", c->Enabled()},
                       {"fields", WriteRecord(c->Type().layout, c->Type().record(*c), ctx)}});
    j["components"] = std::move(comps);
  }
  return j;
}

// A store of the run's own, thrown away with its folder when the run ends:
// testing a level never touches the player's records unless --store asks.
struct OwnStoreFolder {
  OwnStoreFolder() {
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards; each run
    // gets a folder of its own, even with several at once.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornex-run-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw RunError(1, fmt::format("cannot make a folder for the run's own store in {}",
                                    std::filesystem::temp_directory_path().string()));
    dir = pattern;
  }
  ~OwnStoreFolder() {
    // This form reports failure through the error_code instead of throwing, which a destructor
    // running during another exception must not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  OwnStoreFolder(const OwnStoreFolder&) = delete;
  OwnStoreFolder& operator=(const OwnStoreFolder&) = delete;
  std::filesystem::path dir;
};

// Clears the event observer however the run ends.
struct ObserverGuard {
  // The observer holds references to RunHeadless's locals; left set, the next event after a failed
  // run would write to a dead stack frame.
  ~ObserverGuard() { EventList::SetObserver(nullptr); }
};

// Turns the duration into steps, rounding up so that a part step still runs: 1.01 s at 60 is 60.6,
// so 61. The 1e-9 taken off first keeps rounding error from adding a step: 0.07 * 100 comes out as
// 7.000000000000001 and gives 7, not 8. Without --frames or --seconds it is 10 s, or 600 steps at
// 60.
uint64_t FrameLimit(const RunOptions& o) {
  if (o.frames && o.seconds) throw RunError(2, "give --frames or --seconds, not both");
  if (o.frames) {
    if (*o.frames > kMaxFrames)
      throw RunError(2, fmt::format("--frames {} is out of range (0 to {})", *o.frames, kMaxFrames));
    return *o.frames;
  }
  const double seconds = o.seconds.value_or(10.0);
  // Written as a negation so that NaN, which fails the comparison, is refused too.
  if (!(seconds >= 0) || seconds > kMaxSeconds)
    throw RunError(2, fmt::format("--seconds {} is not a duration", seconds));
  return static_cast<uint64_t>(std::ceil(seconds * o.fps - 1e-9));
}

}  // namespace

namespace {

// The options, checked and read: everything the run needs before its world exists.
struct RunPlan {
  uint64_t frameLimit = 0;          // in steps
  std::shared_ptr<FrameFeed> feed;  // the options' feed, or an imitated display; null: one step a frame
  double feedSeconds = -1.0;        // a feed's limit of game time; below 0: none
  InputScript script;
  std::vector<FieldOverride> overrides;
  std::vector<Probe> fieldProbes, traceProbes;
  std::optional<RunScreenshots> shots;
  std::optional<Vec2> screen;  // the headless screen, when the options give one
};

// "WxH" (720x1280): each side a whole number of pixels, 16 to 16384.
Vec2 ParseScreen(const std::string& text) {
  int width = 0, height = 0;
  char x = 0, rest = 0;
  // Exactly three conversions must succeed: the fourth is there to catch trailing text, so
  // 720x1280p scores 4 and is refused, as is 720 with 1.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < 16 || height < 16 ||
      width > 16384 || height > 16384)
    throw RunError(2, fmt::format("--screen {}: give WIDTHxHEIGHT in pixels, each 16 to 16384 (720x1280)", text));
  return Vec2(static_cast<float>(width), static_cast<float>(height));
}

// The imitated display the --display-* options ask for. Throws RunError(2).
std::shared_ptr<FrameFeed> PlanDisplay(const RunOptions& options) {
  if (options.feed) throw RunError(2, "--display-fps imitates a display: not for a window run or a replay");
  DisplayPattern pattern;
  // 0 stands for no --display-fps: jitter or a stall alone imitates a display at the step rate.
  pattern.fps = options.displayFps != 0 ? options.displayFps : options.fps;
  if (pattern.fps < 1 || pattern.fps > 1000)
    throw RunError(2, fmt::format("--display-fps {} is out of range (1 to 1000)", pattern.fps));
  if (!(options.displayJitter >= 0.0 && options.displayJitter <= 90.0))
    throw RunError(2, fmt::format("--display-jitter {} is out of range (0 to 90 percent)", options.displayJitter));
  pattern.jitter = options.displayJitter;
  if (!options.displayStall.empty()) pattern.ParseStall(options.displayStall);
  pattern.seed = options.seed;
  return std::make_shared<ImitatedDisplay>(pattern, options.fps);
}

// Throws RunError(2) naming the first option that is wrong.
RunPlan PlanRun(const RunOptions& options) {
  if (options.fps < 1 || options.fps > 1000)
    throw RunError(2, fmt::format("--fps {} is out of range (1 to 1000)", options.fps));
  RunPlan plan;
  // options.feed marks a window run or a replay, while plan.feed may also be an imitated display.
  // The two are not interchangeable in later tests: an imitated display is still a headless run
  // with a step limit.
  plan.feed = options.feed;
  if (options.displayFps != 0 || options.displayJitter != 0 || !options.displayStall.empty())
    plan.feed = PlanDisplay(options);
  // A feed's frames are not 1/fps long: its time limit is one of game time.
  plan.frameLimit = options.feed && !options.frames ? UINT64_MAX : FrameLimit(options);
  // With a feed and no --frames the limit above skips FrameLimit, so it is called here for its
  // range check; the result is dropped.
  if (options.feed && options.seconds) FrameLimit(options);  // checks the value
  plan.feedSeconds = options.feed && options.seconds ? *options.seconds : -1.0;
  try {
    if (options.inputScript) plan.script = InputScript::FromFile(*options.inputScript);
    for (const auto& t : options.taps) plan.script.AddTap(t);
    for (const auto& h : options.holds) plan.script.AddHold(h);
    for (const auto& k : options.keys) plan.script.AddKey(k);
    for (const auto& c : options.calls) plan.script.AddCall(c);
    for (const auto& s : options.overrides) plan.overrides.push_back(ParseFieldOverride(s));
  } catch (const std::invalid_argument& e) {
    throw RunError(2, e.what());
  }
  if (options.store && std::filesystem::is_directory(*options.store))
    throw RunError(2, fmt::format("--store {} is a folder: give the path of a file (such as {})",
                                  options.store->string(), (*options.store / "store.sqlite").string()));
  // SQLite's open of a FIFO never returns, and a device is no place for records.
  std::error_code ec;
  // A default file_status counts as not existing, so no --store passes, and so does a path with no
  // file yet. status follows links, so a link to a regular file passes as well.
  if (const auto kind = options.store ? std::filesystem::status(*options.store, ec) : std::filesystem::file_status();
      std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind))
    throw RunError(2, fmt::format("--store {} is not a regular file (a FIFO or a device holds no records)",
                                  options.store->string()));
  for (const auto& f : options.fields) plan.fieldProbes.push_back(ParseProbe(f, "--field"));
  for (const auto& t : options.trace) plan.traceProbes.push_back(ParseProbe(t, "--trace"));
  if (!options.screen.empty()) plan.screen = ParseScreen(options.screen);
  // Comes after the frame limit, which it needs to refuse a frame past the end; a feed without
  // --frames has no known end and gets nullopt.
  plan.shots.emplace(options.screenshots, static_cast<bool>(options.screenshot),
                     options.feed && !options.frames ? std::nullopt : std::optional<uint64_t>(plan.frameLimit));
  if (options.recordGuides && (!options.guideRecorder.arm || !options.guideRecorder.write))
    throw RunError(2, "--record-guides: this program cannot record guide markers");
  if (options.recordGuides && options.loadScene)
    throw RunError(2, "--record-guides writes a scene file again: give one (a scene made in memory has none)");
  if (options.from) {
    if (!options.runStart.start || !options.runStart.prepare)
      throw RunError(2, "--from: this program cannot start a run later");
    if (options.feed) throw RunError(2, "--from: only a headless run starts later");
    if (!(*options.from >= 0) || *options.from > kMaxSeconds)
      throw RunError(2, fmt::format("--from {} is not a moment of the song (seconds, 0 and up)", *options.from));
    // Runs last, so its taps and overrides land after those of the options, yet before the world
    // is built from the plan.
    options.runStart.prepare(plan.script, plan.overrides, options.content);
  }
  return plan;
}

BuildList ReadBuildList(const std::filesystem::path& content) {
  const auto buildFile = content / "build.json";
  try {
    // A missing build.json is no error: the list is empty and a scene can still be given as a
    // file.
    return std::filesystem::exists(buildFile) ? BuildList::Read(content, buildFile) : BuildList();
  } catch (const std::exception& e) {
    throw RunError(1, e.what());
  }
}

// Builds the run's world (vx::BuildWorld), with the program's part of it
// (RunOptions::plan) and then its setup hook, and gives the feed its say.
void BuildRunWorld(World& world, const RunOptions& options, RunPlan& plan, const std::filesystem::path& storeFile) {
  WorldSetup setup;
  setup.content = options.content;
  setup.buildList = ReadBuildList(options.content);
  setup.storeFile = storeFile;
  auto scripted = std::make_unique<ScriptedInput>();
  plan.script.FeedInto(*scripted);
  setup.input = std::move(scripted);
  setup.inputReaders.push_back(std::make_unique<ScriptedCalls>(plan.script.Calls()));
  setup.screenshots = !plan.shots->Empty();
  // The program's part runs after the defaults and may change them; --screen comes after it and so
  // wins over the headless 1280x720.
  if (options.plan) options.plan(setup);
  if (plan.screen) setup.screenSize = plan.screen;
  try {
    BuildWorld(world, std::move(setup));
  } catch (const std::exception& e) {
    throw RunError(1, e.what());
  }
  auto& loader = world.Require<SceneLoader>();
  // Set before a scene is loaded, as the values go onto components while scenes load.
  loader.SetOverrides(plan.overrides);
  loader.SetWaitForBackgroundLoads(true);
  if (options.setup) options.setup(world);
  if (plan.feed) plan.feed->Attach(world, options);
  Language& language = Language::Of(world);
  // Checked here and not in PlanRun because the list of languages comes from the built world.
  if (!options.language.empty() && !language.Choose(options.language))
    throw RunError(2, fmt::format("--language {}: no such language (there are {})", options.language,
                                  fmt::join(language.Codes(), ", ")));
}

// Loads the scene the options name; returns its file.
std::filesystem::path LoadRunScene(World& world, const RunOptions& options) {
  auto& loader = world.Require<SceneLoader>();
  try {
    // The build list is asked first, so a scene name wins over a file of the same name in the
    // working folder. index is an optional, so scene 0 counts as found.
    if (const auto index = loader.Scenes().IndexOf(options.scene)) {
      loader.LoadNow(*index);
      return loader.Scenes().At(static_cast<size_t>(*index)).path;
    }
    if (std::filesystem::is_regular_file(options.scene)) {
      loader.LoadFileNow(options.scene);
      return options.scene;
    }
  } catch (const SceneError& e) {
    throw RunError(1, e.what());
  }
  // Reached when neither lookup matched: a wrong argument, status 2, where a scene found but
  // failing to load gave 1.
  throw RunError(2, fmt::format("no scene \"{}\": not in {} and not a file", options.scene,
                                (options.content / "build.json").string()));
}

// What the frame loop gathers besides the world's own state.
struct FrameRecord {
  uint64_t frames = 0;           // steps run
  uint64_t displayedFrames = 0;  // frames drawn
  Json trace = Json::array();
};

// Nothing draws a headless run's frames, and drawing is what gives a camera
// its screen's shape: without it, what follows the shape (a widened view, the
// anchored crown icons) would play as on a 16:9 screen whatever --screen says.
void ShapeCamerasToScreen(World& world) {
  const UiSystem* ui = world.Get<UiSystem>();
  // A height of 0 would leave no usable ratio. 720x1280 gives 0.5625, 1280x720 about 1.78.
  if (!ui || !(ui->ScreenSize().y > 0.0f)) return;
  for (Camera* c : world.FindAll<Camera>()) c->aspect = ui->ScreenSize().x / ui->ScreenSize().y;
}

// Runs displayed frames, each of the steps its feed asks for (one without a
// feed), until the step limit, the feed's end or a quit. The trace is taken
// after each step, screenshots after each displayed frame.
FrameRecord RunFrames(World& world, const RunOptions& options, RunPlan& plan, const ErrorCapture& errors) {
  const auto& application = world.Require<Application>();
  const float dt = 1.0f / static_cast<float>(options.fps);
  const uint64_t limit = plan.frameLimit;
  FrameRecord record;
  uint64_t& steps = record.frames;
  // Asked before each displayed frame and before each step within one, so a limit can cut a frame
  // short: with 100 steps allowed and 3 to a frame, the 34th frame runs 1 step and is still drawn.
  // A feedSeconds below 0 switches the time test off, and 1e-9 absorbs rounding in the summed
  // time.
  const auto ended = [&] {
    return steps >= limit || application.QuitRequested() ||
           (plan.feedSeconds >= 0.0 && world.Time().time + 1e-9 >= plan.feedSeconds);
  };
  while (!ended()) {
    FrameSteps frame{1, dt};
    if (plan.feed) {
      // The feed decides how many steps the next displayed frame holds and how long they are; no
      // value means it has ended.
      const std::optional<FrameSteps> next = plan.feed->NextFrame(world);
      if (!next) break;
      frame = *next;
    }
    // Tests options.feed, not plan.feed: an imitated display is headless too and needs its cameras
    // shaped. Repeated for each frame, as a scene loaded meanwhile may bring new cameras.
    if (!options.feed) ShapeCamerasToScreen(world);
    for (uint64_t i = 0; i < frame.steps && !ended(); ++i) {
      if (plan.feed) plan.feed->StepBegins(world, frame.delta);
      world.Frame(frame.delta);
      if (plan.feed) plan.feed->StepDone(world);
      ++steps;
      if (!plan.traceProbes.empty()) {
        // Keyed by the probe's text, so one given twice appears once. The frame is the count less
        // one, the same numbering as the screenshots', since Frame has already moved the count on.
        Json values = Json::object();
        for (const Probe& p : plan.traceProbes) values[p.text] = Read(world, p);
        record.trace.push_back({{"frame", world.Time().frameCount - 1}, {"values", std::move(values)}});
      }
      if (options.progress && (steps % 30 == 0 || steps == limit))
        std::fprintf(stderr, "\r%s: step %llu of %llu", options.scene.c_str(), static_cast<unsigned long long>(steps),
                     static_cast<unsigned long long>(limit));
    }
    // The feed hears of the frame's end before it is drawn; screenshots come last, so a shot shows
    // the state after the whole frame's steps.
    if (plan.feed) plan.feed->FrameDone(world);
    world.Draw();
    ++record.displayedFrames;
    plan.shots->TakeDue(world, options.screenshot, errors);
  }
  if (options.progress) std::fprintf(stderr, "\n");
  return record;
}

// Full states for --object come first, then --field values are added to the same entries, so an
// object named by both keeps its components and gains fields. An object not found stays null.
Json ReportObjects(const World& world, const RunOptions& options, const RunPlan& plan) {
  Json objects = Json::object();
  for (const auto& name : options.objects) {
    const SceneObject* o = FindObjectByNameAnywhere(world, name);
    objects[name] = o ? ObjectState(*o, true) : Json(nullptr);
  }
  for (const Probe& p : plan.fieldProbes) {
    const SceneObject* o = FindObjectByNameAnywhere(world, p.object);
    if (!objects.contains(p.object)) objects[p.object] = o ? ObjectState(*o, false) : Json(nullptr);
    if (!o) continue;
    // Drops the object's name and the slash: for Player/Text.text, 6 + 1 characters go and
    // Text.text is the key.
    const std::string field = p.text.substr(p.object.size() + 1);
    objects[p.object]["fields"][field] = Read(world, p);
    // What the player reads: the text as the current language shows it.
    if (p.type == &Text::StaticType() && p.path == std::vector<std::string>{"text"})
      if (const auto* text = o->GetComponent<Text>())
        objects[p.object]["shown"][field] = world.Require<Language>().Shown(text->text);
  }
  return objects;
}

// The report's keys in their documented order (docs/runner.md).
Json MakeReport(World& world, const RunOptions& options, const RunPlan& plan, FrameRecord& record, Json events,
                bool ownStore) {
  const auto& loader = world.Require<SceneLoader>();
  Json report;
  report["scene"] = loader.ActiveSceneName();
  report["buildIndex"] = loader.ActiveSceneBuildIndex();
  report["fps"] = options.fps;
  report["seed"] = options.seed;
  report["frames"] = record.frames;
  report["seconds"] = world.Time().time;
  // Displayed frames, where they are not the steps: their count, rate and irregularity.
  Json display = plan.feed ? plan.feed->Describe() : Json(nullptr);
  // Without a feed display stays null, as displayed frames and steps are then the same; a feed
  // that describes itself as null is left so too.
  if (!display.is_null()) display["frames"] = record.displayedFrames;
  report["display"] = std::move(display);
  report["quit"] = world.Require<Application>().QuitRequested();
  report["language"] = world.Require<Language>().Current();
  report["objects"] = ReportObjects(world, options, plan);
  report["events"] = std::move(events);
  auto& store = world.Require<Store>();
  store.Flush();
  Json stored = Json::object();
  for (const auto& [key, value] : store.All()) stored[key] = value;
  report["store"] = std::move(stored);
  // The run's own store file is deleted with its folder when RunHeadless returns, so its path is
  // reported as null.
  report["storeFile"] = ownStore ? Json(nullptr) : Json(store.File().string());
  if (!plan.traceProbes.empty()) report["trace"] = std::move(record.trace);
  if (!plan.shots->Empty()) report["screenshots"] = plan.shots->Report();
  return report;
}

}  // namespace

// Nothing is caught here, so a RunError leaves through the destructors and the order of the locals
// matters: the guard, declared after the world, clears the observer first, then the world goes
// while the error capture and the event list still live. Moving a declaration changes that order.
Json RunHeadless(const RunOptions& options) {
  RunPlan plan = PlanRun(options);

  // Declared before the world, so the store closes before its folder goes.
  std::optional<OwnStoreFolder> ownStore;
  if (!options.store) ownStore.emplace();

  ErrorCapture errors(options.echoErrors);
  Json events = Json::array();
  World world;
  ObserverGuard observerGuard;
  EventList::SetObserver([&](const EventList& list) {
    events.push_back({{"frame", world.Time().frameCount}, {"event", list.label}});
  });
  BuildRunWorld(world, options, plan, options.store ? *options.store : ownStore->dir / "store.sqlite");

  // Seeded after the world is built and before the scene loads, so random numbers drawn while
  // building do not shift the sequence the scene starts from.
  Random::Seed(options.seed);
  // Stays empty when a hook makes the scene; PlanRun has refused --record-guides for that case,
  // the one use of the file.
  std::filesystem::path sceneFile;
  if (options.loadScene)
    options.loadScene(world);
  else
    sceneFile = LoadRunScene(world, options);
  // Armed before --from plays its part, so the recorder is in place for that stretch too.
  if (options.recordGuides) options.guideRecorder.arm(world);
  // These frames run outside RunFrames: they are not counted against the limit, traced or
  // screenshot, and so --frames counts from the moment reached. The step length is the same 1/fps
  // that RunFrames uses without a feed.
  const Json from =
      options.from ? options.runStart.start(world, *options.from, 1.0f / static_cast<float>(options.fps)) : Json();

  FrameRecord record = RunFrames(world, options, plan, errors);
  // The hook sees the world as the last frame left it, before the report reads it, so what it
  // changes there can show in the report.
  if (options.finish) options.finish(world);

  Json report = MakeReport(world, options, plan, record, std::move(events), ownStore.has_value());
  if (options.from) report["from"] = from;
  if (options.recordGuides) {
    const size_t markers = options.guideRecorder.write(world, sceneFile, *options.recordGuides);
    report["guides"] = {{"file", options.recordGuides->string()}, {"markers", markers}};
  }
  // Read after the report and the guides are made, so errors logged by those steps are listed too.
  report["errors"] = errors.Lines();
  if (plan.feed) plan.feed->RunEnded(world, report);
  return report;
}

// A feed with nothing to tell still gives an object, to which MakeReport adds the count of
// displayed frames.
Json FrameFeed::Describe() const { return Json::object(); }

// Maps the outcome to an exit status: a RunError's own, 1 for a report that could not be written,
// else what the missed screenshots call for. Other exceptions pass through to the caller.
int RunAndReport(const RunOptions& options) {
  Json report;
  try {
    report = RunHeadless(options);
  } catch (const RunError& e) {
    std::fprintf(stderr, "vornex %s: %s\n", options.command.c_str(), e.what());
    return e.status;
  }
  // Names, probes, store keys and paths may hold bytes that are not UTF-8
  // (written by another program): they are replaced, never a reason to lose the report.
  const std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (options.report || options.printReport) {
    const std::string why = options.report ? WriteFileAtomically(*options.report, text) : WriteStandardOutput(text);
    if (!why.empty()) {
      std::fprintf(stderr, "vornex %s: cannot write the report to %s: %s\n", options.command.c_str(),
                   options.report ? options.report->string().c_str() : "standard output", why.c_str());
      return 1;
    }
  }
  // A window run ends when the player closes it: a screenshot not yet due then is no fault.
  const bool endKnown = !options.feed || options.frames || options.seconds;
  // A window run closed before a shot was due thus gives 0, while a headless run that ends too
  // soon for one gives 2.
  return ReportMissedScreenshots(report, options.command, endKnown);
}

void AddRunCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan,
                   std::function<bool(World&, const std::filesystem::path&)> screenshot, GuideRecorder guideRecorder,
                   std::function<void(RunOptions&, const std::filesystem::path&)> useReplay, RunStart runStart,
                   std::function<void(CLI::App& run, RunOptions& options)> addSceneSources) {
  // Shared, because the option bindings point into it and the callback uses it when the command
  // line is parsed, after this function has returned.
  auto options = std::make_shared<RunOptions>();
  options->runStart = std::move(runStart);
  // Found before the options are added: capture_default_str puts the value held at that moment
  // into the help text.
  options->content = FindContentFolder();
  options->plan = std::move(plan);
  options->screenshot = std::move(screenshot);
  options->guideRecorder = std::move(guideRecorder);
  CLI::App* run = cli.add_subcommand("run", "Play a scene headless and write a JSON report of the run");
  auto replay = std::make_shared<std::filesystem::path>();
  run->add_option("scene", options->scene, "Scene name from the build list, or a scene file");
  // Offered only with a useReplay hook, so a filled replay path in the callback implies that the
  // hook can be called.
  if (useReplay)
    run->add_option("--replay", *replay, "Play a replay kept by the window player (its scene, seed, frames and input)")
        ->check(CLI::ExistingFile);
  run->add_option("--content", options->content, "Content folder (holds build.json)")->capture_default_str();
  run->add_option("--fps", options->fps, "Steps of game time per second (a frame of the game's logic is a step)")
      ->capture_default_str()
      ->check(WholeNumber(1, 1000));
  run->add_option("--display-fps", options->displayFps,
                  "Imitate a display of this many frames a second: each runs the steps its time needs")
      ->check(WholeNumber(1, 1000));
  run->add_option("--display-jitter", options->displayJitter,
                  "Make the imitated display's frame times irregular by up to this many percent (seeded by --seed)")
      ->check(Number(0, 90));
  run->add_option("--display-stall", options->displayStall,
                  "Stall the imitated display: one frame of LENGTH seconds every EVERY seconds (LENGTH/EVERY)");
  auto* frames = run->add_option("--frames", options->frames, "Steps to run")->check(WholeNumber(0, kMaxFrames));
  // The parser refuses the pair here; FrameLimit repeats the test for callers that fill RunOptions
  // themselves.
  run->add_option("--seconds", options->seconds, "Seconds of game time to run (default 10)")
      ->excludes(frames)
      ->check(Number(0, kMaxSeconds));
  run->add_option("--seed", options->seed, "Seed of the random numbers")->capture_default_str()->check(WholeNumber());
  run->add_option("--store", options->store,
                  "Key-value store file to read and write (default: a store of the run's own, thrown away after it)");
  run->add_option("--input", options->inputScript, "Input script (JSON)")->check(CLI::ExistingFile);
  run->add_option("--tap", options->taps,
                  "Tap at FRAME or SECONDSs (30, 1.5s), at a screen position with @X,Y (30@640,360)");
  run->add_option("--hold", options->holds, "Hold the pointer FROM..UNTIL (30..60, 1s..2s)");
  run->add_option("--key", options->keys, "Press KEY@WHEN (space@30, escape@2s)");
  run->add_option("--call", options->calls, "Call Object/Type.Operation@WHEN");
  run->add_option("--set", options->overrides, "Set Type.Field=value on every component of the type as scenes load");
  run->add_option("--object", options->objects, "Report this object in full (pose, active, every component)");
  run->add_option("--field", options->fields, "Report Object/Type.Field");
  run->add_option("--trace", options->trace, "Record Object/Type.Field (or Object/position) after every step");
  run->add_option("--report", options->report, "Write the report here instead of standard output")->check(OutputFile());
  run->add_option("--language", options->language,
                  "Show texts in this language (a file of content/strings: zh, en; default: the system's)");
  run->add_option("--record-guides", options->recordGuides,
                  "Write the scene file again as OUT with a guide marker at each turn of the run")
      ->check(OutputFile());
  run->add_option("--from", options->from,
                  "Start at SECONDS of the song: the level plays itself to that moment, then the run goes on from "
                  "there (--frames and --seconds count from it)")
      ->check(Number(0, kMaxSeconds));
  run->add_option("--screenshot", options->screenshots,
                  "Draw the frame at WHEN offscreen into FILE.png (WHEN:FILE.png)");
  run->add_option("--screen", options->screen,
                  "The screen's size, WIDTHxHEIGHT (720x1280: a phone held upright; default 1280x720): the interface "
                  "is laid out, pressed and drawn on it");
  // May set options.loadScene, in which case the callback accepts a missing SCENE.
  if (addSceneSources) addSceneSources(*run, *options);
  run->footer(
      "Exit status: 0 the run completed; 1 the scene, the build list or a --set value could not be loaded, or an "
      "output could not be written; 2 bad arguments (docs/runner.md).");
  // Runs once parsing has filled the options. Failures leave as CLI::RuntimeError, which carries
  // the status to CLI11's exit handling instead of ending the process here.
  run->callback([options, replay, useReplay] {
    options->progress = isatty(STDERR_FILENO) == 1;
    if (!replay->empty()) {
      if (!options->scene.empty()) {
        std::fprintf(stderr, "vornex run: give a SCENE or --replay FILE, not both\n");
        throw CLI::RuntimeError(2);
      }
      try {
        // Fills the options from the replay file, the scene included, which is why a SCENE beside
        // it is refused above.
        useReplay(*options, *replay);
      } catch (const RunError& e) {
        std::fprintf(stderr, "vornex run: %s\n", e.what());
        throw CLI::RuntimeError(e.status);
      }
      options->progress = false;
    } else if (options->scene.empty() && !options->loadScene) {
      std::fprintf(stderr, "vornex run: give the SCENE to play%s\n", useReplay ? " (or --replay FILE)" : "");
      throw CLI::RuntimeError(2);
    }
    const int status = RunAndReport(*options);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
