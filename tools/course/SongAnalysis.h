// What the course builder hears in a song: its length, its beats, its onsets
// with their strength, and where its sections change. Decoding is
// libsndfile's; beat and onset detection are aubio's. Nothing here knows
// about levels.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx::course {

struct Onset {
  double seconds = 0;   // where the attack begins
  double strength = 0;  // the detection function's peak, 0..1 relative to the song's strongest onset
};

struct SongAnalysis {
  double seconds = 0;            // length of the song
  int sampleRate = 0;            // of the file
  double tempo = 0;              // beats per minute, from the median beat interval
  std::vector<double> beats;     // beat times in seconds, ascending
  std::vector<bool> heard;       // per beat: an onset marks it (where the tempo moves, some beats are guessed)
  std::vector<Onset> onsets;     // onset times, ascending
  std::vector<double> sections;  // times at which a new section begins (not 0), ascending
};

// A song the builder cannot use; the message names the file and what is wrong.
struct SongError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Songs shorter than this make no level: a start platform and a finish need
// more room than that.
inline constexpr double kShortestSongSeconds = 10.0;

// A song decoded to one channel (the channels' mean), as the analysis hears it.
struct SongSamples {
  int sampleRate = 0;
  std::vector<float> mono;
};

// Decodes a song. Throws SongError for a missing or unreadable file, or one
// that is not audio.
SongSamples DecodeSong(const std::filesystem::path& file);

// Analyses decoded samples; `name` names the song in errors. Throws SongError
// for a song shorter than kShortestSongSeconds and a silent song (or one with
// too few beats to follow).
SongAnalysis AnalyseSong(const SongSamples& song, const std::string& name);

// Reads and analyses a song: DecodeSong, then AnalyseSong.
SongAnalysis AnalyseSong(const std::filesystem::path& file);

}  // namespace vx::course
