/*
 * Checks the score reader, its timing queries and the renderer on small scores kept as string
 * literals. Each literal is written to a temporary file, because ReadScore takes a path, and the
 * file is removed once it has been read. Good scores are checked for the parsed steps, bar counts
 * and beat times worked out by hand. Bad ones must throw ScoreError with a message that places the
 * fault. The last test renders a song and measures its loudness in time windows derived from the
 * tempo.
 */
#include "SongRender.h"
#include "SongScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vx::songs {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel test runs apart, so `name` need only be unique among files alive
// in one process. The unnamed stream is destroyed at the end of its statement, so the text is
// flushed and closed before the path is returned. Removing the file is left to the caller.
fs::path WriteScore(const std::string& name, const std::string& text) {
  const fs::path file = fs::temp_directory_path() / ("vx-score-" + std::to_string(getpid()) + "-" + name + ".score");
  std::ofstream(file) << text;
  return file;
}

TEST(SongScore, NotesNameTheirEqualTemperedFrequencies) {
  struct Case {
    const char* note;
    double hz;
  };
  // A semitone is a factor of 2^(1/12) from A4: A2 lies 24 semitones down, 440 / 4 = 110, and Bb1
  // one above A1, 55 * 1.05946 = 58.270.
  for (const Case& c : {Case{"A4", 440.0}, Case{"A2", 110.0}, Case{"C4", 261.626}, Case{"C#4", 277.183},
                        Case{"Bb1", 58.270}, Case{"E5", 659.255}}) {
    EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.001) << c.note;
  }
  // In turn: a letter past G, no octave, an accidental but no octave, a two-digit octave, a
  // lower-case letter, a double sharp.
  for (const char* bad : {"H2", "A", "A#", "Ab10", "a4", "C##4"}) EXPECT_THROW(NoteFrequency(bad), ScoreError) << bad;
}

TEST(SongScore, ReadsPatternsHoldsSectionsAndOrder) {
  const fs::path file = WriteScore("good", R"(title Test Song  # a comment
tempo 120
pattern k kick x . . . x . . . x . . . x . . .
pattern b bass A2 - - . C3 . . . . . . . . . . .
+              E2 - - - - - - - - - - - - - - -
pattern h bass . . . . . . . . . . . . . . . G2
+              - - - . . . . . . . . . . . . .
section one 2 k
section two 3 k b
play one two one
)");
  const SongScore s = ReadScore(file);
  fs::remove(file);
  EXPECT_EQ(s.title, "Test Song");
  // Sections count each time they are played: 2 + 3 + 2.
  EXPECT_EQ(s.Bars(), 7);
  // A bar is four beats of four steps, so 60 / 120 / 4 = 0.125 s.
  EXPECT_DOUBLE_EQ(s.StepSeconds(), 0.125);
  const Pattern& bass = s.patterns.at("b");
  ASSERT_EQ(bass.steps.size(), 32u);  // two bars, continued with '+'
  // The struck step counts too: A2 and two '-' make 3.
  EXPECT_EQ(bass.steps[0].length, 3);
  EXPECT_NEAR(bass.steps[0].frequency, 110.0, 1e-9);
  EXPECT_EQ(bass.steps[4].length, 1);
  EXPECT_EQ(bass.steps[16].length, 16);
  EXPECT_FALSE(bass.steps[1].starts);
  EXPECT_EQ(s.patterns.at("h").steps[15].length, 4);  // held on into the '+' line
}

TEST(SongScore, BadScoresNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* what;
    const char* text;
    // A leading ":2:" also pins the line number; fragments without one check only the wording.
    const char* message;  // a fragment of the error
  };
  const Case cases[] = {
      {"keyword", "tempo 120\nloudness 11\n", ":2: unknown keyword \"loudness\""},
      {"tempo", "tempo 1000\n", ":1: tempo must be"},
      {"note", "pattern b bass H2 . . . . . . . . . . . . . . .\n", ":1: \"H2\" is not a note"},
      {"short bar", "pattern k kick x . . .\nsection s 1 k\n", "pattern k has 4 steps"},
      {"hold", "pattern b bass - . . . . . . . . . . . . . . .\n", "'-' holds a note"},
      {"hold after a rest", "pattern b bass A2 . - . . . . . . . . . . . . .\n", "'-' holds a note"},
      {"drum note", "pattern k kick A2 . . . . . . . . . . . . . . .\n", "drums take 'x' or '.'"},
      {"instrument", "pattern k cowbell x\n", "unknown instrument \"cowbell\""},
      {"section", "section s 2 nothing\n", "no pattern named \"nothing\""},
      {"play", "pattern k kick x . . . x . . . x . . . x . . .\nsection s 1 k\nplay s t\n",
       ":3: no section named \"t\""},
      {"empty", "tempo 100\n", "no \"play\" line"},
      {"section tempo", "pattern k kick x . . . x . . . x . . . x . . .\nsection s 1 @fast k\n",
       "\"@fast\" is not a tempo"},
      {"section tempo range", "pattern k kick x . . . x . . . x . . . x . . .\nsection s 1 @400 k\n",
       "section s: tempo must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = WriteScore(c.what, c.text);
    try {
      ReadScore(file);
      // Reached only when nothing was thrown. The failure is not fatal, so the file is still
      // removed and the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const ScoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    fs::remove(file);
  }
  // A file that cannot be opened is reported with the same exception type as a bad score.
  EXPECT_THROW(ReadScore("/nonexistent/song.score"), ScoreError);
}

TEST(SongScore, SectionsMayChangeTheTempoAndTheBeatsFollow) {
  const fs::path file = WriteScore("tempo", R"(tempo 120
pattern k kick x . . . x . . . x . . . x . . .
section slow 2 k
section fast 1 @150 k
play slow fast slow
)");
  const SongScore score = ReadScore(file);
  fs::remove(file);
  const std::vector<double> beats = score.BeatTimes();
  ASSERT_EQ(beats.size(), 20u);  // five bars of four beats
  // Two bars at 120 BPM (0.5 s a beat), one at 150 (0.4 s), two at 120 again.
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(beats[i], 0.5 * static_cast<double>(i), 1e-9) << i;
  // The fast bar starts after 8 * 0.5 = 4.0 s and lasts 4 * 0.4 = 1.6 s, which puts beat 12 at 5.6
  // s.
  for (size_t i = 8; i < 12; ++i) EXPECT_NEAR(beats[i], 4.0 + 0.4 * static_cast<double>(i - 8), 1e-9) << i;
  for (size_t i = 12; i < 20; ++i) EXPECT_NEAR(beats[i], 5.6 + 0.5 * static_cast<double>(i - 12), 1e-9) << i;
  const auto timeline = score.Timeline();
  ASSERT_EQ(timeline.size(), 5u);
  // Entry 2 is the single fast bar: 60 / 150 / 4 = 0.1 s a step.
  EXPECT_NEAR(timeline[2].stepSeconds, 0.1, 1e-12);
  EXPECT_EQ(timeline[3].section->name, "slow");
  // The index counts bars within one playing of a section, so it is 0 again when "slow" returns.
  EXPECT_EQ(timeline[3].index, 0);
}

// Root mean square of the samples from `from` to `to` seconds.
double Loudness(const std::vector<float>& samples, int rate, double from, double to) {
  double sum = 0;
  // The window must hold at least one sample and end within `samples`, as the indices are not
  // checked.
  const auto a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(SongScore, RendersEachBarOfAPatternAndNotesForTheirLength) {
  const fs::path file = WriteScore("render", R"(tempo 120
rate 8000
pattern k kick x . . . . . . . . . . . . . . .
+              . . . . . . . . . . . . . . . .
pattern b bass A2 - - - - - - - . . . . . . . .
section drums 2 k
section held 1 b
play drums held
)");
  const SongScore score = ReadScore(file);
  fs::remove(file);
  const std::vector<float> song = RenderSong(score);
  // The windows below reach up to 6.0 s, so a shorter song must stop the test here.
  ASSERT_GE(song.size(), 6u * 8000);
  // Bars of two seconds: a kick in the first, the pattern's silent second bar, then a note of eight steps (1 s).
  EXPECT_GT(Loudness(song, 8000, 0.0, 0.2), 0.05);
  // A section that repeated only the pattern's first bar would put a second kick at 2.0 s.
  EXPECT_LT(Loudness(song, 8000, 2.0, 4.0), 1e-4);
  // The note starts at 4.0 s and ends at 5.0 s; this late window shows that it is held, not just
  // struck.
  EXPECT_GT(Loudness(song, 8000, 4.6, 4.9), 0.05);
  // Starting 0.2 s after the note's end leaves it time to die away.
  EXPECT_LT(Loudness(song, 8000, 5.2, 6.0), 1e-4);
}

}  // namespace
}  // namespace vx::songs
