// The timeline without a window: the beat grid's numbering, snapping and
// tempo changes, the waveform's columns, scrolling and zooming, the song's
// player on the silent clock, the song of a level (and of one without, and
// one the analysis cannot read) and a three-minute song loaded in time.
#include "SongAnalysis.h"
#include "SongRender.h"
#include "SongScore.h"
#include "editor/timeline/BeatGrid.h"
#include "editor/timeline/GhostPath.h"
#include "editor/timeline/SongPlayer.h"
#include "editor/timeline/TimelineSong.h"
#include "editor/timeline/TimelineView.h"
#include "editor/timeline/Waveform.h"
#include "support/TimeScale.h"
#include "tools/course/SongFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace vx::editor {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using course::testing::SourceDir;
using course::testing::TempDir;
using course::testing::WriteWav;

// A level's line with its song, as scene files name it.
Json LevelWithSong(const std::string& clip, const std::string& file) {
  return {{"assets", {{{"kind", "clip"}, {"name", clip}, {"file", file}}}},
          {"objects",
           {{{"id", "line"},
             {"name", "Line"},
             {"components", {{{"type", "MainLine"}}, {{"type", "AudioSource"}, {"fields", {{"Clip", clip}}}}}}}}}};
}

// Beats at 0, 0.5, 1.0, then slower: 2.0, 3.0 (a tempo change after beat 2).
const BeatGrid kGrid({0.0, 0.5, 1.0, 2.0, 3.0}, {2.0});

TEST(BeatGridTest, NumbersMomentsBetweenBeatsAndFollowsATempoChange) {
  struct Case {
    double seconds, beat;
  };
  for (const Case& c : {Case{0.0, 0.0}, Case{0.25, 0.5}, Case{1.0, 2.0}, Case{1.5, 2.5}, Case{2.5, 3.5},
                        Case{-0.5, -1.0},   // before the first beat the first interval goes on
                        Case{4.0, 5.0}}) {  // after the last, the last one
    SCOPED_TRACE(c.seconds);
    EXPECT_NEAR(kGrid.BeatAt(c.seconds), c.beat, 1e-12);
    EXPECT_NEAR(kGrid.SecondsAt(c.beat), c.seconds, 1e-12);
  }
  EXPECT_TRUE(BeatGrid::IsDownbeat(0));
  EXPECT_FALSE(BeatGrid::IsDownbeat(3));
  EXPECT_TRUE(BeatGrid::IsDownbeat(4));
  EXPECT_TRUE(BeatGrid({1.0}, {}).Empty());
}

TEST(BeatGridTest, SnapsToWholeHalfThirdAndQuarterBeats) {
  struct Case {
    double seconds;
    int division;
    double snapped;
  };
  for (const Case& c : {Case{0.2, 1, 0.0}, Case{0.3, 1, 0.5}, Case{0.3, 2, 0.25}, Case{1.3, 3, 1.0 + 1.0 / 3.0},
                        Case{1.3, 4, 1.25}, Case{2.6, 4, 2.5}, Case{0.1, 4, 0.125}}) {
    SCOPED_TRACE(testing::Message() << c.seconds << " to 1/" << c.division);
    EXPECT_NEAR(kGrid.Snap(c.seconds, c.division), c.snapped, 1e-12);
  }
  EXPECT_EQ(BeatGrid().Snap(1.3, 4), 1.3);  // no beats: nothing to snap to
}

TEST(WaveformTest, AColumnShowsTheLowestAndHighestSampleItSpans) {
  const int rate = 1000;  // five samples a bucket
  std::vector<float> mono(1000, 0.1f);
  mono[3] = 0.9f;     // in the first bucket
  mono[7] = -0.5f;    // in the second
  mono[502] = -0.7f;  // half way
  const Waveform wave(mono, rate);
  EXPECT_DOUBLE_EQ(wave.Seconds(), 1.0);
  EXPECT_EQ(wave.Range(0.0, 0.001), std::make_pair(0.1f, 0.9f));  // narrower than a bucket: the bucket
  EXPECT_EQ(wave.Range(0.0, 0.006), std::make_pair(-0.5f, 0.9f));
  EXPECT_EQ(wave.Range(0.1, 0.4), std::make_pair(0.1f, 0.1f));
  EXPECT_EQ(wave.Range(0.0, 1.0), std::make_pair(-0.7f, 0.9f));
  EXPECT_EQ(wave.Range(0.45, 0.55), std::make_pair(-0.7f, 0.1f));
  EXPECT_EQ(wave.Range(1.5, 2.0), std::make_pair(0.0f, 0.0f));  // past the end
}

TEST(TimelineViewTest, ZoomKeepsTheMomentUnderThePointerAndScrollStaysInTheSong) {
  TimelineView v;
  v.songSeconds = 60;
  v.start = 10;
  v.span = 20;
  v.Zoom(0.5, 15);  // zoom in about 15 s, a quarter across
  EXPECT_DOUBLE_EQ(v.span, 10);
  EXPECT_DOUBLE_EQ(v.SecondsAt(v.XAt(15, 800), 800), 15);
  EXPECT_FLOAT_EQ(v.XAt(15, 800), 200);
  v.Zoom(1e-6, 15);
  EXPECT_DOUBLE_EQ(v.span, TimelineView::kNarrowestSeconds);
  v.span = 20;
  v.Scroll(-100);
  EXPECT_DOUBLE_EQ(v.start, -10);  // half a panel before the start
  v.Scroll(1000);
  EXPECT_DOUBLE_EQ(v.start, 50);  // half a panel before the end
  v.Seek(5);                      // out of view: scrolled to it
  EXPECT_DOUBLE_EQ(v.playhead, 5);
  EXPECT_TRUE(v.start <= 5 && 5 <= v.start + v.span);
  v.Seek(90);
  EXPECT_DOUBLE_EQ(v.playhead, 60);
  v.Zoom(1e6, 70);  // about the panel's right edge, wider than the song: the song stays in view
  EXPECT_DOUBLE_EQ(v.span, TimelineView::kWidestSeconds);
  EXPECT_GE(v.start, -30);
  EXPECT_LE(v.start, 0);
}

TEST(GhostPathTest, ThePlayheadsPlaceIsBetweenTheFramesAroundItsTime) {
  GhostPath path;
  path.positions = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}};
  path.songTimes = {0, 0, 0.5, 1.0, 1.5};  // the run starts in the second frame
  struct Case {
    double seconds;
    size_t frame;
    Vec3 at;
  };
  for (const Case& c : {Case{-1, 0, {0, 0, 0}}, Case{0, 1, {0, 0, 0}}, Case{0.25, 1, {0.5f, 0, 0}},
                        Case{1.0, 3, {2, 0, 0}}, Case{1.25, 3, {2, 0, 0.5f}}, Case{9, 4, {2, 0, 1}}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(path.FrameAt(c.seconds), c.frame);
    EXPECT_EQ(path.At(c.seconds), c.at);
  }
}

TEST(SongPlayerTest, PlaysFromAMomentForABeatOrToTheEndAndSaysWhereItIs) {
  SongPlayer player(AudioOutput::Null);
  player.Play(1.0);  // no song: nothing plays
  EXPECT_FALSE(player.Playing());
  auto song = std::make_shared<ClipSamples>();
  song->sampleRate = 1000;
  song->pcm.assign(4000, 0);  // four seconds
  player.SetSong(song);
  player.Play(1.0, 0.5);  // a beat clicked: half a second from 1 s
  EXPECT_TRUE(player.Playing());
  player.Advance(0.25);
  EXPECT_NEAR(player.Time(), 1.25, 1e-3);
  player.Advance(0.3);
  EXPECT_FALSE(player.Playing());
  EXPECT_DOUBLE_EQ(player.Time(), 1.5);  // held where the beat ends
  player.Play(2.0);
  player.Advance(0.5);
  player.Stop();
  EXPECT_FALSE(player.Playing());
  EXPECT_NEAR(player.Time(), 2.5, 1e-3);
  player.Play(3.5);
  player.Advance(1.0);  // runs out
  EXPECT_FALSE(player.Playing());
  EXPECT_DOUBLE_EQ(player.Time(), 4.0);
}

TEST(TimelineSongTest, ADemoLevelsSongIsTheClipOfItsLineWithBeatsSectionsAndAWaveform) {
  const fs::path content = SourceDir() / "content";
  const Json scene = Json::parse(std::ifstream(content / "scenes/red-engine.json"));
  const TimelineSong song = LoadTimelineSong(scene, content);
  ASSERT_TRUE(song.error.empty()) << song.error;
  EXPECT_EQ(song.clip, "Song");
  EXPECT_EQ(song.file, content / "songs/red-engine.ogg");
  EXPECT_NEAR(song.waveform.Seconds(), 72.6, 0.1);
  EXPECT_GT(song.grid.Beats().size(), 100u);
  EXPECT_FALSE(song.grid.Sections().empty());
  EXPECT_GT(song.tempo, 60);
  EXPECT_GT(song.waveform.Range(0, song.waveform.Seconds()).second, 0.1f);
}

TEST(TimelineSongTest, NoSongGivesANoteAndASongTheAnalysisCannotReadGivesOneError) {
  TempDir dir;
  fs::create_directories(dir.path / "songs");
  std::ofstream(dir.path / "songs/not-audio.ogg") << "this is not a song";
  WriteWav(dir.path / "songs/short.wav", std::vector<float>(22050, 0.2f), 22050);  // a second
  struct Case {
    const char* name;
    Json scene;
    std::string note, error;  // parts of what is said
  };
  Json noSource = LevelWithSong("Song", "songs/x.ogg");
  noSource["objects"][0]["components"].erase(1);
  Json unlisted = LevelWithSong("Song", "songs/x.ogg");
  unlisted["assets"] = Json::array();
  const Case cases[] = {
      {"no line", Json::object(), "no song", ""},
      {"a line without an AudioSource", noSource, "no song", ""},
      {"a clip the scene does not list", unlisted, "", "lists no clip of that name"},
      {"a missing file", LevelWithSong("Song", "songs/missing.ogg"), "", "missing.ogg: no such file"},
      {"a file that is not audio", LevelWithSong("Song", "songs/not-audio.ogg"), "", "not a song libsndfile can read"},
      {"a song too short to analyse", LevelWithSong("Song", "songs/short.wav"), "", "1.0 s long"},
  };
  EXPECT_FALSE(LevelHasLine(cases[0].scene));
  EXPECT_TRUE(LevelHasLine(noSource));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TimelineSong song = LoadTimelineSong(c.scene, dir.path);
    EXPECT_TRUE(song.grid.Empty());
    if (c.note.empty()) {
      EXPECT_TRUE(song.note.empty());
      EXPECT_NE(song.error.find(c.error), std::string::npos) << song.error;
      EXPECT_EQ(song.error.find('\n'), std::string::npos);
    } else {
      EXPECT_TRUE(song.error.empty()) << song.error;
      EXPECT_NE(song.note.find(c.note), std::string::npos) << song.note;
    }
  }
}

TEST(TimelineSongTest, AThreeMinuteSongsWaveformAndBeatsAreReadyInUnderASecond) {
  TempDir dir;
  fs::create_directories(dir.path / "songs");
  std::ofstream(dir.path / "long.score") << "title Three Minutes\ntempo 120\nrate 44100\n"
                                            "pattern kick kick x . . . x . . . x . . . x . . .\n"
                                            "pattern hats hat  . . x . . . x . . . x . . . x .\n"
                                            "section verse 45 kick hats\nsection chorus 45 kick\n"
                                            "play verse chorus\n";
  const songs::SongScore score = songs::ReadScore(dir.path / "long.score");
  WriteWav(dir.path / "songs/long.wav", songs::RenderSong(score), score.sampleRate);
  // The best of three loads: other work on a shared machine only ever adds to a load's time.
  TimelineSong song;
  double fastest = INFINITY;
  for (int i = 0; i < 3; ++i) {
    song = LoadTimelineSong(LevelWithSong("Long", "songs/long.wav"), dir.path);
    ASSERT_TRUE(song.error.empty()) << song.error;
    fastest = std::min(fastest, song.loadSeconds);
  }
  EXPECT_NEAR(song.waveform.Seconds(), 180, 1);
  EXPECT_LT(fastest, 1.0 * vx::test::kTimeScale);
  std::cout << "a three-minute song decoded and analysed in " << fastest << " s at best of three\n";
  // The grid is the course builder's, beat for beat: a level built from this song turns on these beats.
  const course::SongAnalysis built = course::AnalyseSong(dir.path / "songs/long.wav");
  EXPECT_EQ(song.grid.Beats(), built.beats);
  EXPECT_EQ(song.grid.Sections(), built.sections);
}

}  // namespace
}  // namespace vx::editor
