// The window player as a player meets it: runs kept as replays that play back
// headless to the same report, a press turning the line in the frame it is
// read, the latency calibration, live reload, and a real X11 window under
// Xvfb driven by xdotool.
#include "app/window/Calibration.h"
#include "app/window/Replay.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/world/WorldBuilder.h"
#include "support/ChildProcess.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace vx::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;
using test::Child;
using test::VirtualDisplay;
using test::Which;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits until `done` holds, for at most `limit`.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class WindowPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx-window-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);  // kept to look into otherwise
  }

  // The player's data stays in the test's folder (or `home`, one of its own
  // for each run of a sequence, so that no run starts from what an earlier
  // one left: its store, data folder or mix); OpenAL writes its mix to a
  // file, so the song plays on a real device clock without a sound card.
  std::vector<std::string> Env(bool offscreen = true, fs::path home = {}) const {
    if (home.empty()) home = dir_;
    fs::create_directories(home);
    std::ofstream(home / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << (home / "mix.wav").string()
                                        << "\n";
    std::vector<std::string> env = {"VORNEX_STORE=" + (home / "store.sqlite").string(),
                                    "XDG_DATA_HOME=" + (home / "xdg").string(),
                                    "ALSOFT_CONF=" + (home / "alsoft.conf").string()};
    // Two render threads unless the test run chose (the sanitizer build keeps Mesa to one thread).
    if (!std::getenv("LP_NUM_THREADS")) env.push_back("LP_NUM_THREADS=2");
    if (offscreen) env.push_back("SDL_VIDEODRIVER=offscreen");
    return env;
  }
  int Vornex(std::vector<std::string> args, const std::vector<std::string>& env) {
    args.insert(args.begin(), VX_VORNEX_BINARY);
    Child c(std::move(args), env, dir_ / "stdout.txt", dir_ / "stderr.txt");
    return c.Wait();
  }
  std::string Err() const { return ReadText(dir_ / "stderr.txt"); }
  std::vector<fs::path> Replays(const fs::path& folder) const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  static Json ReadJson(const fs::path& p) { return Json::parse(ReadText(p)); }

  fs::path dir_;
};

const std::vector<std::string> kProbes = {
    "--field", "Line/MainLine.Win",   "--field",  "Line/MainLine.mainObjects.Percentage",
    "--field", "Line/MainLine.start", "--object", "Line"};

bool HasEvent(const Json& report, const std::string& label) {
  for (const Json& e : report["events"])
    if (e["event"] == label) return true;
  return false;
}

// ---- replays --------------------------------------------------------------------

TEST_F(WindowPlayTest, AReplayOfAWindowRunReportsWhatTheWindowRunReported) {
  // Game time follows the wall clock here: the presses are timed in it.
  std::ofstream(dir_ / "course.input.json")
      << R"({"events": [{"seconds": 0.2, "tap": true}, {"seconds": 1.9, "tap": true}, {"seconds": 2.7, "tap": true}]})";
  std::ofstream(dir_ / "scenery.input.json") << R"({"events": [{"seconds": 0.2, "tap": true}]})";
  const struct {
    const char* scene;
    std::vector<std::string> probes;
    std::vector<const char*> events;  // the presses reached the game
  } cases[] = {
      {"course", kProbes, {"Line/MainLine.gameEvents.OnGameStart", "Line/MainLine.gameEvents.OnChangeDirection"}},
      // The beacon rises when the song, as the sound device plays it, reaches 3 s.
      {"scenery", {"--object", "Beacon"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const fs::path replays = dir_ / "replays" / c.scene;
    // A small window draws fast; the interface is laid out on its size, which the replay has too.
    std::vector<std::string> play = {"play",      c.scene,
                                     "--seconds", c.scene == std::string("course") ? "3" : "3.3",
                                     "--input",   (dir_ / (std::string(c.scene) + ".input.json")).string(),
                                     "--width",   "320",
                                     "--height",  "180",
                                     "--report",  (dir_ / "window.json").string(),
                                     "--replays", replays.string()};
    play.insert(play.end(), c.probes.begin(), c.probes.end());
    const auto env = Env(true, dir_ / c.scene);
    ASSERT_EQ(Vornex(play, env), 0) << Err();
    const auto kept = Replays(replays);
    ASSERT_EQ(kept.size(), 1u);
    const Json window = ReadJson(dir_ / "window.json");
    EXPECT_NE(window["seed"], 0) << "each window run draws a seed of its own";
    for (const char* e : c.events) EXPECT_TRUE(HasEvent(window, e)) << e << " in " << window["events"].dump();
    const Json recorded = ReadJson(kept[0]);
    EXPECT_EQ(recorded["scene"], c.scene);
    EXPECT_EQ(recorded["deltas"].size(), window["frames"].get<size_t>());
    // The run ends with the first frame that reaches --seconds of game time.
    const double limit = c.scene == std::string("course") ? 3.0 : 3.3;
    EXPECT_GE(window["seconds"].get<double>(), limit - 1e-6);
    EXPECT_LT(window["seconds"].get<double>() - recorded["deltas"].back().get<double>(), limit);

    std::vector<std::string> run = {"run", "--replay", kept[0].string(), "--report", (dir_ / "replay.json").string()};
    run.insert(run.end(), c.probes.begin(), c.probes.end());
    ASSERT_EQ(Vornex(run, env), 0) << Err();
    Json replay = ReadJson(dir_ / "replay.json");
    // Each run has its own store file; what is in it is compared.
    EXPECT_NE(replay["storeFile"], window["storeFile"]);
    replay["storeFile"] = window["storeFile"];
    // A replay plays the steps; how they fell into displayed frames does not change the run, and is not kept.
    EXPECT_GT(window["display"]["frames"].get<uint64_t>(), 0u);
    EXPECT_TRUE(replay["display"].is_null());
    replay["display"] = window["display"];
    EXPECT_EQ(replay.dump(1), window.dump(1));
  }
}

TEST_F(WindowPlayTest, AReplayWhoseGameReadsTheSongClockUnrecordedSaysWhereItWentItsOwnWay) {
  // The scenery's beacon reads the song's position every frame; this recording has none of it.
  Replay r;
  r.scene = "scenery";
  r.deltas.assign(30, 1.0f / 60.0f);
  ASSERT_TRUE(r.WriteFile(dir_ / "replay.json"));
  ASSERT_EQ(
      Vornex({"run", "--replay", (dir_ / "replay.json").string(), "--report", (dir_ / "report.json").string()}, Env()),
      0)
      << Err();
  const Json errors = ReadJson(dir_ / "report.json")["errors"];
  ASSERT_EQ(errors.size(), 1u) << errors.dump();
  EXPECT_NE(errors[0].get<std::string>().find("replay: at frame 0"), std::string::npos) << errors.dump();
}

// A replay starts from the records and the quality level the window run started from, not the replaying player's.
TEST_F(WindowPlayTest, AReplayStartsFromTheRecordedStoreAndQuality) {
  Replay r;
  r.scene = "menu";
  r.quality = 1;
  r.store = {{"1Percentage", 37}};
  r.deltas.assign(60, 1.0f / 60.0f);
  // A click on the settings tab, whose screen shows the quality level.
  InputFrame press;
  press.pointerHeld = press.pointerPressed = true;
  press.pointerPosition = {765, 74};
  InputFrame release;
  release.pointerReleased = true;
  release.pointerPosition = press.pointerPosition;
  r.input = {{10, press}, {11, release}};
  ASSERT_TRUE(r.WriteFile(dir_ / "replay.json"));
  ASSERT_EQ(Vornex({"run", "--replay", (dir_ / "replay.json").string(), "--report", (dir_ / "report.json").string(),
                    "--field", "Quality Text/Text.text"},
                   Env()),
            0)
      << Err();
  const Json report = ReadJson(dir_ / "report.json");
  EXPECT_EQ(report["store"]["1Percentage"], 37) << report["store"].dump();
  EXPECT_EQ(report["objects"]["Quality Text"]["fields"]["Text.text"], "画质：低") << report["objects"].dump();
}

// A replay's records go into the store together, in one transaction: one
// synced transaction each made this replay take more than 30 s.
TEST_F(WindowPlayTest, AReplayOfManyRecordsStartsInSeconds) {
  Replay r;
  r.scene = "menu";
  for (int i = 0; i < 100000; ++i) r.store[std::to_string(i) + "Percentage"] = i % 101;
  r.deltas.assign(10, 1.0f / 60.0f);
  ASSERT_TRUE(r.WriteFile(dir_ / "replay.json"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Vornex({"run", "--replay", (dir_ / "replay.json").string(), "--report", (dir_ / "report.json").string(),
                    "--store", (dir_ / "store.sqlite").string()},
                   Env()),
            0)
      << Err();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(ReadJson(dir_ / "report.json")["store"].size(), 100000u);
}

// The recorder keeps each frame whose input differs from the one before, the
// keys held included: a key let go is in the replay as let go.
TEST(ReplayRecorder, KeepsEachChangeOfInputFrames) {
  World world;
  WorldSetup setup;
  auto source = std::make_unique<QueuedInput>();
  QueuedInput& keys = *source;
  setup.input = std::move(source);
  BuildWorld(world, std::move(setup));
  ReplayRecorder recorder;
  recorder.Attach(world, RunOptions{});
  for (int frame = 0; frame < 8; ++frame) {
    if (frame == 2) keys.KeyDown(Key::Space);
    if (frame == 5) keys.KeyUp(Key::Space);
    recorder.BeginFrame(world, 1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    recorder.EndFrame();
  }
  const Replay& r = recorder.Recording();
  EXPECT_EQ(r.deltas.size(), 8u);
  std::vector<std::pair<uint64_t, std::vector<int32_t>>> held;
  for (const auto& [frame, in] : r.input) held.emplace_back(frame, in.keysHeld);
  const std::vector<std::pair<uint64_t, std::vector<int32_t>>> expected = {
      {0, {}}, {2, {Key::Space}}, {3, {Key::Space}}, {5, {}}};
  EXPECT_EQ(held, expected);
}

TEST_F(WindowPlayTest, OnlyTheNewestTwentyReplaysAreKept) {
  Replay r;
  r.scene = "course";
  r.deltas = {1.0f / 60.0f};
  std::vector<fs::path> written;
  for (int i = 0; i < 23; ++i) written.push_back(KeepReplay(r, dir_ / "replays"));
  const auto kept = Replays(dir_ / "replays");
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(std::vector<fs::path>(written.end() - 20, written.end()), kept) << "the oldest three went";
  EXPECT_EQ(Replay::FromFile(kept.back()).scene, "course");
}

TEST_F(WindowPlayTest, ReplayFilesThatAreNotReplaysAreRefusedByName) {
  Replay good;
  good.scene = "course";
  good.deltas = {1.0f / 60.0f, 1.0f / 60.0f};
  const Json base = good.ToJson();
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"not JSON", "{\"replay\": 1,", "bad.json"},
      {"another format",
       [&] {
         Json j = base;
         j["replay"] = 2;
         return j.dump();
       }(),
       "replay format 2"},
      {"a delta that no recorder wrote",
       [&] {
         Json j = base;
         j["deltas"][1] = 0.1;
         return j.dump();
       }(),
       "deltas[1]"},
      {"a negative delta",
       [&] {
         Json j = base;
         j["deltas"][1] = -1.0 / 64;
         return j.dump();
       }(),
       "deltas[1] is negative"},
      {"two inputs for one frame",
       [&] {
         Json j = base;
         const Json in = {{"frame", 1},   {"held", true},          {"pressed", true},          {"released", false},
                          {"at", {0, 0}}, {"keys", Json::array()}, {"keysHeld", Json::array()}};
         j["input"] = Json::array({in, in});
         return j.dump();
       }(),
       "input[1]: frames must come in increasing order"},
      {"frames and deltas disagree",
       [&] {
         Json j = base;
         j["frames"] = 5;
         return j.dump();
       }(),
       "\"deltas\""},
      {"input past the end",
       [&] {
         Json j = base;
         j["input"] = Json::array({{{"frame", 9},
                                    {"held", true},
                                    {"pressed", true},
                                    {"released", false},
                                    {"at", {0, 0}},
                                    {"keys", Json::array()},
                                    {"keysHeld", Json::array()}}});
         return j.dump();
       }(),
       "input[0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir_ / "bad.json") << c.text;
    EXPECT_EQ(Vornex({"run", "--replay", (dir_ / "bad.json").string()}, Env()), 2);
    EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
  }
  std::ofstream(dir_ / "good.json") << base.dump();
  EXPECT_EQ(Vornex({"run", "course", "--replay", (dir_ / "good.json").string()}, Env()), 2);
  EXPECT_NE(Err().find("not both"), std::string::npos) << Err();
}

// ---- input to turn -------------------------------------------------------------------

TEST_F(WindowPlayTest, APressTurnsTheLineInTheFrameItIsRead) {
  for (const int fps : {60, 144}) {
    SCOPED_TRACE(fps);
    // Launch the platform, start the run, then one turn at 2.7 s.
    ASSERT_EQ(Vornex({"run", "course", "--fps", std::to_string(fps), "--tap", "0.2s", "--tap", "1.9s", "--tap", "2.7s",
                      "--seconds", "2.9", "--trace", "Line/rotation", "--report", (dir_ / "turn.json").string()},
                     Env()),
              0)
        << Err();
    const Json report = ReadJson(dir_ / "turn.json");
    // The first frame whose game time reaches 2.7 s reads the press (frame 0 ends at 1/fps).
    const auto pressFrame = static_cast<uint64_t>(std::ceil(2.7 * fps - 1e-9)) - 1;
    std::vector<uint64_t> turns;
    for (const Json& e : report["events"])
      if (e["event"] == "Line/MainLine.gameEvents.OnChangeDirection") turns.push_back(e["frame"].get<uint64_t>());
    ASSERT_EQ(turns, std::vector<uint64_t>{pressFrame}) << report["events"].dump();
    const Json& trace = report["trace"];
    ASSERT_GT(trace.size(), pressFrame);
    EXPECT_EQ(trace[pressFrame - 1]["values"]["Line/rotation"], trace[pressFrame - 2]["values"]["Line/rotation"]);
    EXPECT_NE(trace[pressFrame]["values"]["Line/rotation"], trace[pressFrame - 1]["values"]["Line/rotation"])
        << "turned in the frame that read the press";
  }
}

// ---- calibration ----------------------------------------------------------------------

TEST(Calibration, TheMedianOffsetOfJitteredTapsIsWithinTwoMillisecondsOfTheTruth) {
  std::mt19937 rng(3);
  const double period = 0.6, firstBeat = 3.4;
  for (const double truth : {0.045, -0.02, 0.0, 0.18}) {
    SCOPED_TRACE(truth);
    for (int trial = 0; trial < 20; ++trial) {
      std::uniform_real_distribution<double> jitter(-0.003, 0.003);
      std::vector<double> taps;
      for (int b = 0; b < 16; ++b) taps.push_back(firstBeat + b * period + truth + jitter(rng));
      taps[5] += 0.25;                // one tap far off the beat
      taps.push_back(firstBeat - 1);  // one during the count-in
      const auto offset = MedianTapOffset(taps, firstBeat, period);
      ASSERT_TRUE(offset);
      EXPECT_NEAR(*offset, truth, 0.002);
    }
  }
  EXPECT_FALSE(MedianTapOffset({3.4, 4.0, 4.6}, 3.4, 0.6)) << "too few taps";
  // An even count takes the middle two's mean.
  EXPECT_NEAR(*MedianTapOffset({3.41, 4.02, 4.63, 5.24}, 3.4, 0.6, 4), 0.025, 1e-9);
  // A player who taps early meets the first beat before it sounds: that tap counts.
  std::vector<double> early;
  for (int b = 0; b < 8; ++b) early.push_back(firstBeat + b * period - 0.05);
  const auto offset = MedianTapOffset(early, firstBeat, period);
  ASSERT_TRUE(offset) << "all eight taps count";
  EXPECT_NEAR(*offset, -0.05, 1e-9);
}

TEST_F(WindowPlayTest, TheOffsetIsKeptInMillisecondsAndABadFileIsNone) {
  const fs::path file = dir_ / "data" / kAudioOffsetFile;
  EXPECT_FALSE(ReadAudioOffset(file));
  ASSERT_TRUE(WriteAudioOffset(file, 0.0375));
  EXPECT_EQ(ReadText(file), "37.5\n");
  EXPECT_NEAR(*ReadAudioOffset(file), 0.0375, 1e-12);
  for (const char* bad : {"fast\n", "900\n", "nan\n"}) {
    std::ofstream(file) << bad;
    EXPECT_FALSE(ReadAudioOffset(file)) << bad;
  }
}

TEST_F(WindowPlayTest, CalibrationWithoutTapsKeepsNothing) {
  const fs::path file = dir_ / "offset.txt";
  ASSERT_EQ(Vornex({"calibrate", "--frames", "20", "--file", file.string()}, Env()), 0) << Err();
  EXPECT_FALSE(fs::exists(file));
}

// The offset kept in the data folder steers the window's clock: the game's
// song time stands that far behind the song as read (so every turn comes that
// much later in the song), and without a file it does not.
TEST_F(WindowPlayTest, TheKeptOffsetIsReadBackAndSteersTheRun) {
  std::ofstream(dir_ / "start.input.json")
      << R"({"events": [{"seconds": 0.2, "tap": true}, {"seconds": 1.9, "tap": true}]})";
  const fs::path offsetFile = dir_ / "xdg" / "vornex" / kAudioOffsetFile;
  for (const double kept : {0.0, 40.0}) {
    SCOPED_TRACE(kept);
    fs::remove(offsetFile);
    if (kept != 0.0) ASSERT_TRUE(WriteAudioOffset(offsetFile, kept / 1000.0));
    ASSERT_EQ(Vornex({"play", "course", "--seconds", "9", "--input", (dir_ / "start.input.json").string(), "--set",
                      "GuideTap.AutoPlay=true", "--drift", "--width", "320", "--height", "180"},
                     Env()),
              0)
        << Err();
    // "... (+40.04 ms at 2 s, ...": the song reading less the game's song time, two seconds in.
    const std::string err = Err();
    const size_t at = err.find(" ms at 2 s");
    ASSERT_NE(at, std::string::npos) << err;
    const size_t from = err.rfind('(', at);
    ASSERT_NE(from, std::string::npos) << err;
    EXPECT_NEAR(std::stod(err.substr(from + 1, at - from - 1)), kept, 8.0) << err;
  }
}

// ---- live reload ----------------------------------------------------------------------

TEST_F(WindowPlayTest, WatchReloadsAnEditAndKeepsTheLastGoodSceneThroughABrokenOne) {
  const fs::path scene = dir_ / "stage.json";
  auto write = [&](const std::string& text) {
    // Written beside and renamed in, as editors save.
    std::ofstream(dir_ / "stage.tmp") << text;
    fs::rename(dir_ / "stage.tmp", scene);
  };
  auto stage = [](int x) {
    return R"({"objects": [{"id": 1, "name": "Camera", "components": [{"type": "Camera"}]},
                          {"id": 2, "name": "Marker", "position": [)" +
           std::to_string(x) + R"(, 0, 5]}]})";
  };
  write(stage(1));
  Child player({VX_VORNEX_BINARY, "play", scene.string(), "--watch", "--width", "320", "--height", "180", "--object",
                "Marker", "--report", (dir_ / "report.json").string(), "--replays", (dir_ / "replays").string()},
               Env(), dir_ / "stdout.txt", dir_ / "stderr.txt");
  ASSERT_TRUE(player.Started());
  ASSERT_TRUE(WaitFor([&] { return Err().find("watching") != std::string::npos; }, 20s)) << Err();
  write(stage(2));
  ASSERT_TRUE(WaitFor([&] { return Err().find("reloaded") != std::string::npos; }, 20s)) << Err();
  write(R"({"objects": [{"id": 1, "name": "Marker", "colour": 3}]})");
  ASSERT_TRUE(WaitFor([&] { return Err().find("not reloaded") != std::string::npos; }, 20s)) << Err();
  const std::string err = Err();
  const size_t refused = err.find("not reloaded");
  EXPECT_NE(err.find("colour", refused), std::string::npos) << "the line names what is wrong: " << err;
  EXPECT_EQ(std::count(err.begin() + static_cast<std::ptrdiff_t>(refused), err.end(), '\n'), 1) << "one line";
  std::this_thread::sleep_for(300ms);  // the last good scene plays on
  player.Signal(SIGTERM);
  ASSERT_EQ(player.Wait(), 0) << Err();
  const Json report = ReadJson(dir_ / "report.json");
  EXPECT_EQ(report["objects"]["Marker"]["position"], Json::array({2, 0, 5})) << report.dump();
  EXPECT_GT(report["frames"].get<int>(), 0);
  EXPECT_EQ(Replays(dir_ / "replays").size(), 2u) << "a replay for the first scene and one for the edit";
}

// ---- a real X11 window --------------------------------------------------------------------

TEST_F(WindowPlayTest, InAnX11WindowKeysAndClicksReachTheGameAndFramesAreDrawn) {
  const fs::path xdotool = Which("xdotool");
  if (Which("Xvfb").empty() || xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  VirtualDisplay display(dir_);
  ASSERT_FALSE(display.Display().empty()) << ReadText(dir_ / "xvfb.err");
  std::vector<std::string> env = Env(false);
  env.push_back("DISPLAY=" + display.Display());
  env.push_back("SDL_VIDEODRIVER=x11");
  // SDL's X11 driver starts D-Bus, whose library keeps a buffer to the end (sanitizer builds).
  std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
  env.push_back("LSAN_OPTIONS=suppressions=" + (dir_ / "lsan.supp").string());
  // A smaller window than the screen draws fast enough that, even on a busy
  // machine, a frame stays under the longest step the game takes (so game
  // time keeps up with the wall clock the presses are timed in).
  std::vector<std::string> play = {VX_VORNEX_BINARY,
                                   "play",
                                   "course",
                                   "--width",
                                   "640",
                                   "--height",
                                   "360",
                                   "--report",
                                   (dir_ / "window.json").string(),
                                   "--screenshot",
                                   "20:" + (dir_ / "shot.png").string(),
                                   "--replays",
                                   (dir_ / "replays").string()};
  play.insert(play.end(), kProbes.begin(), kProbes.end());
  Child player(play, env, dir_ / "stdout.txt", dir_ / "stderr.txt");
  ASSERT_TRUE(player.Started());
  auto xdo = [&](std::vector<std::string> args) {
    args.insert(args.begin(), xdotool.string());
    Child c(std::move(args), env, dir_ / "xdo.out", dir_ / "xdo.err");
    return c.Wait(20s);
  };
  ASSERT_EQ(xdo({"search", "--sync", "--name", "^Vornex$"}), 0) << Err();
  const std::string window = ReadText(dir_ / "xdo.out").substr(0, ReadText(dir_ / "xdo.out").find('\n'));
  ASSERT_EQ(xdo({"windowfocus", "--sync", window}), 0) << ReadText(dir_ / "xdo.err");
  // The window exists before its first frame is drawn, which can take seconds
  // on a busy machine (shaders compiled on the CPU): press only once the game
  // is running frames, as a player would, or the presses are timed against a
  // game that has not started.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "shot.png"); }, 60s)) << "frame 20 was never drawn: " << Err();
  // The platform launches on the first press; once the line is released the
  // next starts the run, and a click turns it.
  // The first press is held a while: the key's repeats are not presses.
  ASSERT_EQ(xdo({"keydown", "space"}), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(xdo({"keyup", "space"}), 0);
  std::this_thread::sleep_for(1700ms);
  ASSERT_EQ(xdo({"key", "space"}), 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(xdo({"mousemove", "--window", window, "320", "250", "click", "1"}), 0);
  std::this_thread::sleep_for(400ms);
  player.Signal(SIGTERM);  // SDL turns it into a quit: the run ends as if the window were closed
  ASSERT_EQ(player.Wait(), 0) << Err();

  const Json report = ReadJson(dir_ / "window.json");
  EXPECT_TRUE(HasEvent(report, "Line/MainLine.gameEvents.OnGameStart")) << report["events"].dump();
  EXPECT_TRUE(HasEvent(report, "Line/MainLine.gameEvents.OnChangeDirection")) << report["events"].dump();
  ASSERT_EQ(report["screenshots"].size(), 1u);
  EXPECT_TRUE(report["screenshots"][0]["written"].get<bool>());
  const auto shot = Texture::Load("shot", dir_ / "shot.png");
  ASSERT_EQ(shot->Width(), 640);
  std::set<uint32_t> colours;
  const auto& px = shot->Pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4 * 97)
    colours.insert(uint32_t{px[i]} << 16 | uint32_t{px[i + 1]} << 8 | px[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the window drew the course, not a blank frame";
  const auto replays = Replays(dir_ / "replays");
  ASSERT_EQ(replays.size(), 1u);
  // The click reached the game where it was made: 250 pixels down the window is 110 up the screen.
  const Json recorded = ReadJson(replays[0]);
  Json clickedAt;
  for (const Json& in : recorded["input"])
    if (in["pressed"] == true) {
      clickedAt = in["at"];
      break;
    }
  EXPECT_EQ(clickedAt, Json::parse("[320.0, 110.0]")) << recorded["input"].dump();
  size_t spacePresses = 0;
  for (const Json& in : recorded["input"]) spacePresses += std::count(in["keys"].begin(), in["keys"].end(), 32);
  EXPECT_EQ(spacePresses, 2u) << recorded["input"].dump();
}

// A window drawing 30 frames a second (two steps a frame) on a busy machine,
// and one drawing 15: the presses, sent by xdotool on the course's beats,
// count at their moments, so the line turns where it would at 60 and the
// course is won. (The course takes taps from on to 50 ms after each beat, as
// content/scripts/course-win.json has them. The presses come 25 ms after,
// so that a press counted only with the frame after it, up to 67 ms late at
// 15 fps, would lose.)
TEST_F(WindowPlayTest, InAnX11WindowAtThirtyFramesASecondPressesOnTheBeatsWinTheCourse) {
  const fs::path xdotool = Which("xdotool");
  if (Which("Xvfb").empty() || xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  for (const int fps : {30, 15}) {
    SCOPED_TRACE(fps);
    const fs::path run = dir_ / std::to_string(fps);
    fs::create_directories(run);
    VirtualDisplay display(run);
    ASSERT_FALSE(display.Display().empty()) << ReadText(run / "xvfb.err");
    std::vector<std::string> env = Env(false, run);
    env.push_back("DISPLAY=" + display.Display());
    env.push_back("SDL_VIDEODRIVER=x11");
    std::ofstream(run / "lsan.supp") << "leak:libdbus-1.so\n";
    env.push_back("LSAN_OPTIONS=suppressions=" + (run / "lsan.supp").string());
    Child player(
        {VX_VORNEX_BINARY, "play", "course", "--display-fps", std::to_string(fps), "--width", "320", "--height", "180",
         "--report", (run / "window.json").string(), "--screenshot", "20:" + (run / "shot.png").string(), "--replays",
         (run / "replays").string(), "--field", "Line/MainLine.Win"},
        env, dir_ / "stdout.txt", dir_ / "stderr.txt");
    ASSERT_TRUE(player.Started());
    auto xdo = [&](std::vector<std::string> args) {
      args.insert(args.begin(), xdotool.string());
      Child c(std::move(args), env, dir_ / "xdo.out", dir_ / "xdo.err");
      return c.Wait(30s);
    };
    ASSERT_EQ(xdo({"search", "--sync", "--name", "^Vornex$"}), 0) << Err();
    const std::string window = ReadText(dir_ / "xdo.out").substr(0, ReadText(dir_ / "xdo.out").find('\n'));
    ASSERT_EQ(xdo({"windowfocus", "--sync", window}), 0) << ReadText(dir_ / "xdo.err");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(run / "shot.png"); }, 60s)) << "frame 20 was never drawn: " << Err();
    // One xdotool keeps the times between presses: launch (held, as its key
    // repeats are no presses), start the run, then the three turns 50, 100 and
    // 230 steps after the start (without --delay 0 each key waits 12 ms after itself).
    std::vector<std::string> presses = {"keydown", "space", "sleep", "0.8", "keyup", "space", "sleep", "1.7"};
    for (const char* wait : {"0.858", "0.833", "2.167", ""}) {
      presses.insert(presses.end(), {"keydown", "--delay", "0", "space", "keyup", "--delay", "0", "space"});
      if (*wait) presses.insert(presses.end(), {"sleep", wait});
    }
    ASSERT_EQ(xdo(presses), 0) << ReadText(dir_ / "xdo.err");
    std::this_thread::sleep_for(3s);  // the finish is 1.4 s of game time past the last turn
    player.Signal(SIGTERM);
    ASSERT_EQ(player.Wait(), 0) << Err();
    const Json report = ReadJson(run / "window.json");
    EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.Win"], true) << report["events"].dump();
    EXPECT_FALSE(HasEvent(report, "Line/MainLine.gameEvents.OnGameOver")) << report["events"].dump();
    EXPECT_EQ(report["display"]["fps"], fps);
    // The turns keep the presses' spacing to a step, not to a frame (of two or four): each counted at its moment.
    std::vector<int64_t> turns;
    int64_t start = -1;
    for (const Json& e : report["events"]) {
      if (e["event"] == "Line/MainLine.gameEvents.OnGameStart") start = e["frame"].get<int64_t>();
      if (e["event"] == "Line/MainLine.gameEvents.OnChangeDirection")
        turns.push_back(e["frame"].get<int64_t>() - start);
    }
    ASSERT_EQ(turns.size(), 3u) << report["events"].dump();
    EXPECT_NEAR(turns[1] - turns[0], 50, 1);
    EXPECT_NEAR(turns[2] - turns[1], 130, 1);
    // Each displayed frame runs the steps of its time: 60 / fps on average.
    EXPECT_NEAR(report["display"]["frames"].get<double>() / report["frames"].get<double>(), fps / 60.0, 0.1);
  }
}

// A demo level, dressed, played to the win in a window drawing 30 frames a
// second from xdotool's presses on the beats of its turns: the moments the
// level turns on are taken from a headless autoplay run (each turn's step
// after the start's), and one xdotool sends the presses that far after the
// start press, whatever the frames drawn meanwhile.
TEST_F(WindowPlayTest, InAnX11WindowAtThirtyFramesASecondPressesOnTheBeatsWinADemoLevel) {
  const fs::path xdotool = Which("xdotool");
  if (Which("Xvfb").empty() || xdotool.empty()) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
  const char* level = "morning-light";
  const std::string seconds = "92";  // the song's 85.5 s and the gate's wait, after the 1.9 s start
  std::ofstream(dir_ / "start.input.json")
      << R"({"events": [{"seconds": 0.2, "tap": true}, {"seconds": 1.9, "tap": true}]})";
  ASSERT_EQ(Vornex({"run", level, "--seconds", seconds, "--input", (dir_ / "start.input.json").string(), "--set",
                    "GuideTap.AutoPlay=true", "--report", (dir_ / "autoplay.json").string()},
                   Env()),
            0)
      << Err();
  std::vector<int64_t> turns;  // steps after the start
  int64_t start = -1;
  const Json autoplay = ReadJson(dir_ / "autoplay.json");
  for (const Json& e : autoplay["events"]) {
    if (e["event"] == "Line/MainLine.gameEvents.OnGameStart") start = e["frame"].get<int64_t>();
    if (e["event"] == "Line/MainLine.gameEvents.OnChangeDirection") turns.push_back(e["frame"].get<int64_t>() - start);
  }
  ASSERT_GE(start, 0);
  ASSERT_GT(turns.size(), 10u);

  VirtualDisplay display(dir_);
  ASSERT_FALSE(display.Display().empty()) << ReadText(dir_ / "xvfb.err");
  std::vector<std::string> env = Env(false);
  env.push_back("DISPLAY=" + display.Display());
  env.push_back("SDL_VIDEODRIVER=x11");
  std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
  env.push_back("LSAN_OPTIONS=suppressions=" + (dir_ / "lsan.supp").string());
  Child player({VX_VORNEX_BINARY, "play", level, "--display-fps", "30", "--seconds", seconds, "--width", "320",
                "--height", "180", "--report", (dir_ / "window.json").string(), "--screenshot",
                "20:" + (dir_ / "shot.png").string(), "--field", "Line/MainLine.Win"},
               env, dir_ / "stdout.txt", dir_ / "stderr.txt");
  ASSERT_TRUE(player.Started());
  auto xdo = [&](std::vector<std::string> args, std::chrono::seconds limit) {
    args.insert(args.begin(), xdotool.string());
    Child c(std::move(args), env, dir_ / "xdo.out", dir_ / "xdo.err");
    return c.Wait(limit);
  };
  ASSERT_EQ(xdo({"search", "--sync", "--name", "^Vornex$"}, 30s), 0) << Err();
  const std::string window = ReadText(dir_ / "xdo.out").substr(0, ReadText(dir_ / "xdo.out").find('\n'));
  ASSERT_EQ(xdo({"windowfocus", "--sync", window}, 30s), 0) << ReadText(dir_ / "xdo.err");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "shot.png"); }, 60s)) << "frame 20 was never drawn: " << Err();
  // Launch (held: its key repeats are no presses), start the run, then a press
  // on each turn's step, timed from the start press.
  std::vector<std::string> presses = {"keydown", "space",   "sleep", "0.8",   "keyup", "space",   "sleep", "1.7",
                                      "keydown", "--delay", "0",     "space", "keyup", "--delay", "0",     "space"};
  int64_t previous = 0;
  for (const int64_t turn : turns) {
    presses.insert(presses.end(), {"sleep", std::to_string((turn - previous) / 60.0), "keydown", "--delay", "0",
                                   "space", "keyup", "--delay", "0", "space"});
    previous = turn;
  }
  ASSERT_EQ(xdo(presses, 150s), 0) << ReadText(dir_ / "xdo.err");
  ASSERT_EQ(player.Wait(120s), 0) << Err();
  const Json report = ReadJson(dir_ / "window.json");
  EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.Win"], true) << report["events"].dump();
  EXPECT_FALSE(HasEvent(report, "Line/MainLine.gameEvents.OnGameOver")) << report["events"].dump();
  EXPECT_EQ(report["display"]["fps"], 30);
}

// The language and the music volume chosen on the settings screen of a
// window run are kept in the player's data folder: the next start has them,
// whatever the system's language.
TEST_F(WindowPlayTest, TheSettingsChoicesSurviveARestart) {
  // The settings tab, the language button, then the music slider a quarter of its way (430 to 850);
  // half a second apart, so that no frame of a loaded machine (at most 0.1 s of game time) holds two.
  std::ofstream(dir_ / "choose.input.json") << R"({"events": [{"seconds": 0.2, "tap": true, "at": [765, 74]},
    {"seconds": 1.2, "tap": true, "at": [640, 180]}, {"seconds": 1.8, "tap": true, "at": [535, 585]}]})";
  std::vector<std::string> env = Env();
  env.push_back("LANG=zh_CN.UTF-8");
  const std::vector<std::string> common = {"--width",  "1280",
                                           "--height", "720",
                                           "--field",  "Language Text/Text.text",
                                           "--field",  "Music Fill/Image.fillAmount",
                                           "--report", (dir_ / "window.json").string()};
  std::vector<std::string> choose = {"play", "menu",    "--seconds",
                                     "2.3",  "--input", (dir_ / "choose.input.json").string()};
  choose.insert(choose.end(), common.begin(), common.end());
  ASSERT_EQ(Vornex(choose, env), 0) << Err();
  const Json first = ReadJson(dir_ / "window.json");
  EXPECT_EQ(first["language"], "en") << first["objects"].dump();
  EXPECT_EQ(first["objects"]["Language Text"]["shown"]["Text.text"], "Language: English");

  // Started again, with the settings screen opened to see the slider.
  std::ofstream(dir_ / "look.input.json") << R"({"events": [{"seconds": 0.2, "tap": true, "at": [765, 74]}]})";
  std::vector<std::string> again = {"play", "menu", "--seconds", "0.8", "--input", (dir_ / "look.input.json").string()};
  again.insert(again.end(), common.begin(), common.end());
  ASSERT_EQ(Vornex(again, env), 0) << Err();
  const Json restarted = ReadJson(dir_ / "window.json");
  EXPECT_EQ(restarted["language"], "en");
  EXPECT_NEAR(restarted["objects"]["Music Fill"]["fields"]["Image.fillAmount"].get<double>(), 0.25, 1e-3);
  EXPECT_EQ(ReadText(dir_ / "xdg" / "vornex" / "language.txt"), "en\n");
  EXPECT_EQ(ReadText(dir_ / "xdg" / "vornex" / "volume.txt"), "0.25 1\n");
}

// `vornex play --set` sets fields in a window run as `vornex run --set` does
// headless: the course's guide markers turn the line by themselves, watched
// in the window; without it the line, never tapped after the start, does not turn.
TEST_F(WindowPlayTest, SetFieldsLetAWindowRunPlayItself) {
  std::ofstream(dir_ / "start.input.json")
      << R"({"events": [{"seconds": 0.2, "tap": true}, {"seconds": 1.9, "tap": true}]})";
  const std::vector<std::string> play = {
      "play",    "course", "--seconds", "3.5", "--input",  (dir_ / "start.input.json").string(),
      "--width", "320",    "--height",  "180", "--report", (dir_ / "window.json").string()};
  std::vector<std::string> autoplay = play;
  autoplay.insert(autoplay.end(), {"--set", "GuideTap.AutoPlay=true"});
  ASSERT_EQ(Vornex(autoplay, Env()), 0) << Err();
  EXPECT_TRUE(HasEvent(ReadJson(dir_ / "window.json"), "Line/MainLine.gameEvents.OnChangeDirection"));
  ASSERT_EQ(Vornex(play, Env()), 0) << Err();
  EXPECT_FALSE(HasEvent(ReadJson(dir_ / "window.json"), "Line/MainLine.gameEvents.OnChangeDirection"));
}

}  // namespace
}  // namespace vx::app
