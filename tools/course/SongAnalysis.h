// What the course builder hears in a song: its length, its beats, its onsets
// with their strength, and where its sections change. Decoding is
// libsndfile's; beat and onset detection are aubio's. Nothing here knows
// about levels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
  std::string title;             // the file's title tag; empty when it has none
  double tempo = 0;              // beats per minute, from the median beat interval
  std::vector<double> beats;     // beat times in seconds, ascending
  std::vector<bool> heard;       // per beat: an onset marks it (where the tempo moves, some beats are guessed)
  std::vector<Onset> onsets;     // onset times, ascending
  std::vector<double> sections;  // times at which a new section begins (not 0), ascending
};

// A song the builder cannot use; the message names the file and what is
// wrong, in one line. It is kept as its written form, with a {} for each value
// (the file first), and the values, so the game can show it in the player's
// language (Language::FormatList); what() is the written form filled in.
struct SongError : std::runtime_error {
  SongError(std::string reason, std::vector<std::string> values);
  std::string reason;               // "{}: silent (no sound above -80 dBFS)"
  std::vector<std::string> values;  // what fills its {}, the file's name first
};

// Songs shorter than this make no level: a start platform and a finish need
// more room than that.
inline constexpr double kShortestSongSeconds = 10.0;
// Nor do songs longer than this: the whole song is held as samples while it
// is analysed (4 bytes a sample, 106 MB for ten minutes at 44.1 kHz), and a
// level of more than a quarter of an hour is no one-button run.
inline constexpr double kLongestSongSeconds = 15 * 60.0;
// Nor a file larger than this: a quarter of an hour of uncompressed CD sound
// is 159 MB; compressed songs are a tenth of that.
inline constexpr uintmax_t kLargestSongBytes = uintmax_t{160} << 20;

// `progress` (when given) is told how far the work is, 0 to 1, as it goes,
// from the thread doing it.
using Progress = std::function<void(double done)>;

// A song decoded to one channel (the channels' mean), as the analysis hears it.
struct SongSamples {
  int sampleRate = 0;
  std::vector<float> mono;
  std::string title;  // the file's title tag; empty when it has none
};

// Decodes a song. Throws SongError for a missing or unreadable file, one that
// is not audio or larger than kLargestSongBytes, or a song longer than
// kLongestSongSeconds (by its header, before it is decoded).
SongSamples DecodeSong(const std::filesystem::path& file, const Progress& progress = {});

// Analyses decoded samples (the browser's decoder may give them too); `name`
// names the song in errors. Throws SongError for a song shorter than
// kShortestSongSeconds or longer than kLongestSongSeconds and a silent song
// (or one with too few beats to follow).
SongAnalysis AnalyseSong(const SongSamples& song, const std::string& name, const Progress& progress = {});

// Reads and analyses a song: DecodeSong (the first 40 % of the progress), then AnalyseSong.
SongAnalysis AnalyseSong(const std::filesystem::path& file, const Progress& progress = {});

}  // namespace vx::course
