// A song as the demo-song generator reads it: a tempo, patterns of sixteenth
// steps, sections that stack patterns for some bars, and the order of sections.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx::songs {

enum class Instrument { Kick, Snare, Hat, Clap, Bass, Lead, Pad };

// One step of a pattern: a hit or note that starts there, or nothing.
struct Step {
  bool starts = false;   // a hit or a note begins on this step
  double frequency = 0;  // Hz for tonal instruments; 0 for drums
  int length = 1;        // steps the note lasts ('-' after it extends it)
};

struct Pattern {
  std::string name;
  Instrument instrument;
  std::vector<Step> steps;  // whole bars of stepsPerBar steps, looped
};

struct Section {
  std::string name;
  int bars = 0;
  double tempo = 0;                   // beats per minute in this section; 0: the song's tempo
  std::vector<std::string> patterns;  // played together, each looped over its own length
};

struct SongScore {
  std::string title;
  double tempo = 120.0;  // beats (quarter notes) per minute
  int sampleRate = 22050;
  int stepsPerBar = 16;
  std::map<std::string, Pattern> patterns;
  std::map<std::string, Section> sections;
  std::vector<std::string> order;  // section names, first to last

  int Bars() const;
  double StepSeconds() const { return 60.0 / tempo / (stepsPerBar / 4.0); }
  // The song bar by bar, in order: where each bar starts and how long its steps are.
  struct Bar {
    const Section* section;
    int index;           // bar number within its section
    double start;        // seconds
    double stepSeconds;  // length of one step in this bar
  };
  std::vector<Bar> Timeline() const;
  // Every beat (quarter note) of the song, in seconds: the true beat times.
  std::vector<double> BeatTimes() const;
};

// A score file that cannot be used; the message names the file and line.
struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a score file:
//   title  Any words
//   tempo  124
//   rate   22050
//   pattern NAME INSTRUMENT TOKEN...      tokens: . rest, x hit, A2 / C#4 / Eb3 note, - hold
//   + TOKEN...                            continues the pattern above (whole bars in all)
//   section NAME BARS [@BPM] PATTERN...     @BPM: the section's own tempo
//   play    SECTION...                    (may repeat; appends)
SongScore ReadScore(const std::filesystem::path& file);

// Frequency of a note name such as A4 (440 Hz), C#3 or Bb1; throws ScoreError.
double NoteFrequency(const std::string& note);

}  // namespace vx::songs
