/*
 * Reads a song score from text and works out when its bars and beats fall. ReadScore goes line by
 * line, and names must be defined before they are used: patterns before the sections that stack
 * them, sections before the play lines that order them. Those checks are what let Bars and
 * Timeline look sections up without handling a missing name. Timeline turns the play order into
 * seconds, and BeatTimes is derived from it, so both follow the same tempo changes.
 */
#include "SongScore.h"

#include "engine/core/FileRead.h"

#include <cmath>
#include <optional>
#include <sstream>

namespace vx::songs {

int SongScore::Bars() const {
  int bars = 0;
  // A section played twice counts twice.
  for (const auto& name : order) bars += sections.at(name).bars;
  return bars;
}

// Each Bar points into this score's sections, so the result must not outlive the score.
std::vector<SongScore::Bar> SongScore::Timeline() const {
  std::vector<Bar> bars;
  double start = 0;
  for (const auto& name : order) {
    const Section& section = sections.at(name);
    const double bpm = section.tempo > 0 ? section.tempo : tempo;
    // There are stepsPerBar / 4 steps to a beat: at 120 BPM with 16 steps, 60 / 120 / 4 = 0.125 s
    // a step and 2 s a bar.
    const double step = 60.0 / bpm / (stepsPerBar / 4.0);
    for (int b = 0; b < section.bars; ++b) {
      bars.push_back({&section, b, start, step});
      // The start carries over from section to section, so a tempo change moves everything after
      // it.
      start += step * stepsPerBar;
    }
  }
  return bars;
}

std::vector<double> SongScore::BeatTimes() const {
  std::vector<double> beats;
  const int stepsPerBeat = stepsPerBar / 4;
  for (const Bar& bar : Timeline())
    for (int s = 0; s < stepsPerBar; s += stepsPerBeat) beats.push_back(bar.start + s * bar.stepSeconds);
  return beats;
}

double NoteFrequency(const std::string& note) {
  // Semitones from the A of the same octave; octaves turn over at C, which is why C to G are
  // negative.
  static const std::map<char, int> kSemitone = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                                {'G', -2}, {'A', 0},  {'B', 2}};
  auto bad = [&] { return ScoreError("\"" + note + "\" is not a note (expected e.g. A4, C#3, Bb1)"); };
  if (note.size() < 2 || !kSemitone.count(note[0])) throw bad();
  int semitone = kSemitone.at(note[0]);
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one octave digit must be left. The length is compared first, so a name that ends after
  // its accidental, such as "Bb", is refused before a digit is read.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') throw bad();
  const int octave = note[i] - '0';
  // Bb1 is 2 - 1 = 1 semitone above A, less 36 for three octaves: 440 * 2^(-35/12), about 58.27
  // Hz.
  return 440.0 * std::pow(2.0, (semitone + 12 * (octave - 4)) / 12.0);
}

namespace {

Instrument ParseInstrument(const std::string& word) {
  static const std::map<std::string, Instrument> kNames = {
      {"kick", Instrument::Kick}, {"snare", Instrument::Snare}, {"hat", Instrument::Hat}, {"clap", Instrument::Clap},
      {"bass", Instrument::Bass}, {"lead", Instrument::Lead},   {"pad", Instrument::Pad}};
  auto it = kNames.find(word);
  if (it == kNames.end())
    throw ScoreError("unknown instrument \"" + word + "\" (kick, snare, hat, clap, bass, lead, pad)");
  return it->second;
}

bool IsDrum(Instrument i) {
  return i == Instrument::Kick || i == Instrument::Snare || i == Instrument::Hat || i == Instrument::Clap;
}

// Appends the tokens left in `in` to the pattern's steps.
void ParseSteps(Pattern& p, std::istringstream& in) {
  std::string token;
  int last = p.steps.empty() || !p.steps.back().starts ? -1 : static_cast<int>(p.steps.size()) - 1;
  while (in >> token) {
    Step s;
    if (token == "-") {
      if (last < 0) throw ScoreError("pattern " + p.name + ": '-' holds a note, but no note comes before it");
      // The hold lengthens the step where the note began, yet still adds an empty step of its own
      // below, so the pattern keeps its place in the bar. "A2 - - ." makes four steps, the first
      // with length 3.
      ++p.steps[static_cast<size_t>(last)].length;
    } else if (token == "x") {
      if (!IsDrum(p.instrument)) throw ScoreError("pattern " + p.name + ": 'x' is for drums; give a note");
      s.starts = true;
    } else if (token == ".") {
      // A rest ends the note, so a '-' right after it is an error.
      last = -1;
    } else {
      if (IsDrum(p.instrument))
        throw ScoreError("pattern " + p.name + ": drums take 'x' or '.', not \"" + token + "\"");
      s.starts = true;
      s.frequency = NoteFrequency(token);
    }
    // Taken before the push, the size is the index this step is about to get. An index stays valid
    // when the vector reallocates.
    if (s.starts) last = static_cast<int>(p.steps.size());
    p.steps.push_back(s);
  }
}

// A score is a page of text typed by hand.
constexpr size_t kMaxScoreBytes = size_t{1} << 20;

void CheckWholeBars(const Pattern& p, int stepsPerBar) {
  // Zero steps would pass the remainder test, so an empty pattern is refused separately. With 16
  // steps a bar, 32 pass and 20 do not.
  if (p.steps.empty() || p.steps.size() % static_cast<size_t>(stepsPerBar) != 0)
    throw ScoreError("pattern " + p.name + " has " + std::to_string(p.steps.size()) +
                     " steps; it must fill whole bars of " + std::to_string(stepsPerBar));
}

}  // namespace

SongScore ReadScore(const std::filesystem::path& file) {
  std::string why;
  const std::optional<std::string> text = vx::ReadRegularFile(file, kMaxScoreBytes, &why);
  if (!text) throw ScoreError(file.string() + ": cannot be read: " + why);
  std::istringstream in(*text);
  SongScore score;
  std::string line;
  int number = 0;
  Pattern* open = nullptr;  // the pattern that '+' lines continue
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so error messages give the line as an editor shows
    // it.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    try {
      if (keyword == "title") {
        std::getline(words >> std::ws, score.title);
        // The \r covers files with CRLF line ends. For an empty title npos + 1 wraps to 0, and the
        // erase does nothing harmful.
        score.title.erase(score.title.find_last_not_of(" \t\r") + 1);
      } else if (keyword == "tempo") {
        if (!(words >> score.tempo) || score.tempo < 30 || score.tempo > 300)
          throw ScoreError("tempo must be 30 to 300 BPM");
      } else if (keyword == "rate") {
        if (!(words >> score.sampleRate) || score.sampleRate < 8000 || score.sampleRate > 96000)
          throw ScoreError("rate must be 8000 to 96000 Hz");
      } else if (keyword == "pattern") {
        // The pattern above could have grown by '+' lines until now, so its length can only be
        // judged here, at a section line or at the end of the file.
        if (open) CheckWholeBars(*open, score.stepsPerBar);
        Pattern p;
        std::string instrument;
        if (!(words >> p.name >> instrument)) throw ScoreError("pattern needs a name and an instrument");
        p.instrument = ParseInstrument(instrument);
        ParseSteps(p, words);
        // Map elements stay where they are when others are inserted, so this pointer holds while
        // reading goes on. A repeated name replaces the earlier pattern, also for sections that
        // already list it, as they keep only names.
        open = &(score.patterns[p.name] = std::move(p));
      } else if (keyword == "+") {
        if (!open) throw ScoreError("'+' continues a pattern, but no pattern comes before it");
        ParseSteps(*open, words);
      } else if (keyword == "section") {
        if (open) CheckWholeBars(*open, score.stepsPerBar);
        // From here a '+' line is an error until another pattern begins.
        open = nullptr;
        Section s;
        if (!(words >> s.name >> s.bars) || s.bars <= 0)
          throw ScoreError("section needs a name and a positive bar count");
        for (std::string p; words >> p;) {
          if (p.starts_with("@")) {
            try {
              size_t used = 0;
              s.tempo = std::stod(p.substr(1), &used);
              // The whole word after '@' must be a number: "@140" uses 3 of its 4 characters and
              // passes, while "@140x" also uses 3 but has 5.
              if (used + 1 != p.size()) throw std::invalid_argument(p);
            } catch (const std::exception&) {
              throw ScoreError("section " + s.name + ": \"" + p + "\" is not a tempo (e.g. @140)");
            }
            if (s.tempo < 30 || s.tempo > 300) throw ScoreError("section " + s.name + ": tempo must be 30 to 300 BPM");
            continue;
          }
          if (!score.patterns.count(p))
            throw ScoreError("section " + s.name + ": no pattern named \"" + p + "\" above");
          s.patterns.push_back(p);
        }
        score.sections[s.name] = std::move(s);
      } else if (keyword == "play") {
        for (std::string s; words >> s;) {
          if (!score.sections.count(s)) throw ScoreError("no section named \"" + s + "\" above");
          score.order.push_back(s);
        }
      } else {
        throw ScoreError("unknown keyword \"" + keyword + "\"");
      }
    } catch (const ScoreError& e) {
      // Helpers throw without knowing where they are in the file; the place is added here once for
      // all of them.
      throw ScoreError(file.string() + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  // The last pattern may have no later pattern or section line to trigger its check.
  if (open) CheckWholeBars(*open, score.stepsPerBar);
  if (score.order.empty()) throw ScoreError(file.string() + ": no \"play\" line: the song would be empty");
  return score;
}

}  // namespace vx::songs
