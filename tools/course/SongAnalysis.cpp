#include "SongAnalysis.h"

#include <aubio/aubio.h>
#include <fmt/args.h>
#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

namespace vx::course {

namespace {

// The written form of the refusal of a song longer than kLongestSongSeconds; its value is the length in minutes.
std::string TooLong() {
  return fmt::format("{{}}: {{}} minutes long; a level is made of a song of at most {:.0f} minutes",
                     kLongestSongSeconds / 60);
}

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

std::string Fixed(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

// Told every hundredth of the way; nothing when there is no one to tell.
struct ProgressSteps {
  const Progress& tell;
  double from, span;
  int last = -1;
  void At(double part) {
    const int step = static_cast<int>(part * 100);
    if (!tell || step == last) return;
    last = step;
    tell(from + span * part);
  }
};

std::vector<float> ReadMono(const std::filesystem::path& file, int* sampleRate, std::string* title,
                            const Progress& progress) {
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw SongError("{}: no such file", {name});
  if (!std::filesystem::is_regular_file(file, ec)) throw SongError("{}: not a regular file", {name});
  const uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (!ec && bytes > kLargestSongBytes)
    throw SongError("{}: {} MB; a song may take at most {} MB",
                    {name, std::to_string(bytes >> 20), std::to_string(kLargestSongBytes >> 20)});
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> in(sf_open(file.c_str(), SFM_READ, &info));
  if (!in) throw SongError("{}: not a song libsndfile can read ({})", {name, sf_strerror(nullptr)});
  // libsndfile's length for a stream whose end it cannot find: an OGG cut short.
  if (info.frames == SF_COUNT_MAX)
    throw SongError("{}: truncated, or its length is unknown (libsndfile finds no end to the stream)", {name});
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) throw SongError("{}: holds no sound", {name});
  if (info.channels > 16) throw SongError("{}: more than 16 channels", {name});
  // Refused by its header, before anything is decoded.
  const double seconds = static_cast<double>(info.frames) / info.samplerate;
  if (seconds > kLongestSongSeconds) throw SongError(TooLong(), {name, Fixed(seconds / 60, 1)});
  *sampleRate = info.samplerate;
  if (const char* tag = sf_get_string(in.get(), SF_STR_TITLE)) *title = tag;
  std::vector<float> mono;
  mono.reserve(static_cast<size_t>(info.frames));
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  ProgressSteps read{progress, 0.0, 1.0};
  for (;;) {
    read.At(static_cast<double>(mono.size()) / static_cast<double>(info.frames));
    const sf_count_t n = sf_readf_float(in.get(), block.data(), 4096);
    if (n <= 0) break;
    for (sf_count_t i = 0; i < n; ++i) {
      float sum = 0;
      for (int c = 0; c < info.channels; ++c) sum += block[static_cast<size_t>(i * info.channels + c)];
      mono.push_back(sum / static_cast<float>(info.channels));
    }
  }
  if (sf_error(in.get()) != SF_ERR_NO_ERROR)
    throw SongError("{}: cannot be decoded ({})", {name, sf_strerror(in.get())});
  return mono;
}

// About 11.6 ms of sound per analysis step, whatever the rate.
unsigned HopFor(int rate) {
  unsigned hop = 64;
  while (hop * 2 <= static_cast<unsigned>(rate) * 0.0175) hop *= 2;
  return hop;
}

template <class T, void (*Free)(T*)>
struct AubioPtr {
  explicit AubioPtr(T* p) : ptr(p) {}
  ~AubioPtr() {
    if (ptr) Free(ptr);
  }
  AubioPtr(const AubioPtr&) = delete;
  AubioPtr& operator=(const AubioPtr&) = delete;
  T* ptr;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// aubio's tracker follows the tempo well but often locks onto a sixteenth
// beside the beat for a while. So its beats give only the local period; the
// beats themselves are the best-scoring chain through the onset detection
// function (one value per hop) whose steps stay close to that period: a
// dynamic programme that keeps the phase through quiet bars, where the
// tracker wanders. Each beat is then moved to an onset aubio found within
// 40 ms, which places it to a few milliseconds.
std::vector<double> TrackBeats(const std::vector<double>& tracked, const std::vector<float>& odf, double hopSeconds,
                               const std::vector<Onset>& onsets, std::vector<bool>* heard) {
  if (tracked.size() < 4 || odf.empty()) return {};
  std::vector<double> intervals;
  for (size_t i = 1; i < tracked.size(); ++i) intervals.push_back(tracked[i] - tracked[i - 1]);
  // The local period, in hops, at every hop: the median of the tracker's
  // intervals around that time.
  std::vector<double> periodAt(odf.size());
  size_t beat = 0;
  for (size_t h = 0; h < odf.size(); ++h) {
    const double t = static_cast<double>(h) * hopSeconds;
    while (beat + 1 < tracked.size() && tracked[beat + 1] < t) ++beat;
    const size_t from = beat >= 8 ? beat - 8 : 0;
    const size_t to = std::min(intervals.size(), beat + 8);
    periodAt[h] = Median(std::vector<double>(intervals.begin() + static_cast<std::ptrdiff_t>(from),
                                             intervals.begin() + static_cast<std::ptrdiff_t>(to))) /
                  hopSeconds;
  }
  double mean = 0;
  for (float v : odf) mean += v;
  mean /= static_cast<double>(odf.size());
  double var = 0;
  for (float v : odf) var += (v - mean) * (v - mean);
  const double deviation = std::sqrt(var / static_cast<double>(odf.size()));
  if (!(deviation > 0)) return {};

  constexpr double kTightness = 400;  // cost of a step off the period: kTightness * log(step / period)^2
  std::vector<double> score(odf.size());
  std::vector<int> from(odf.size(), -1);
  for (size_t h = 0; h < odf.size(); ++h) {
    const double local = (odf[h] - mean) / deviation;
    const double p = periodAt[h];
    const auto lo = static_cast<long>(std::floor(p * 0.5)), hi = static_cast<long>(std::ceil(p * 2.0));
    double best = 0;
    int bestFrom = -1;
    for (long step = std::max(1L, lo); step <= hi && step <= static_cast<long>(h); ++step) {
      const double l = std::log(static_cast<double>(step) / p);
      const double s = score[h - static_cast<size_t>(step)] - kTightness * l * l;
      if (bestFrom < 0 || s > best) {
        best = s;
        bestFrom = static_cast<int>(h) - static_cast<int>(step);
      }
    }
    score[h] = local + (bestFrom >= 0 ? std::max(0.0, best) : 0.0);
    from[h] = bestFrom >= 0 && best > 0 ? bestFrom : -1;
  }
  // The chain ends at the best score within the last period.
  const auto tail = static_cast<size_t>(std::max(1.0, periodAt.back()));
  size_t end = odf.size() - 1;
  for (size_t h = odf.size() > tail ? odf.size() - tail : 0; h < odf.size(); ++h)
    if (score[h] > score[end]) end = h;
  std::vector<double> beats;
  for (long h = static_cast<long>(end); h >= 0; h = from[static_cast<size_t>(h)])
    beats.push_back(static_cast<double>(h) * hopSeconds);
  std::reverse(beats.begin(), beats.end());

  for (double& b : beats) {
    auto it = std::lower_bound(onsets.begin(), onsets.end(), b - 0.04,
                               [](const Onset& o, double v) { return o.seconds < v; });
    double nearest = 1;
    for (; it != onsets.end() && it->seconds <= b + 0.04; ++it)
      if (std::abs(it->seconds - b) < std::abs(nearest - b)) nearest = it->seconds;
    heard->push_back(std::abs(nearest - b) <= 0.04);
    if (heard->back()) b = nearest;
  }
  return beats;
}

// Section changes: bars (four beats) whose loudness or onset rate differs
// clearly from the two bars before, at least four bars after the last change.
std::vector<double> FindSections(const std::vector<double>& beats, const std::vector<float>& samples, int rate,
                                 const std::vector<Onset>& onsets) {
  struct Bar {
    double start, db, onsetRate;
  };
  std::vector<Bar> bars;
  for (size_t i = 0; i + 4 < beats.size(); i += 4) {
    const auto a = static_cast<size_t>(beats[i] * rate),
               b = std::min(samples.size(), static_cast<size_t>(beats[i + 4] * rate));
    double energy = 0;
    for (size_t k = a; k < b; ++k) energy += static_cast<double>(samples[k]) * samples[k];
    const double rms = b > a ? std::sqrt(energy / static_cast<double>(b - a)) : 0;
    int count = 0;
    for (const Onset& o : onsets) count += o.seconds >= beats[i] && o.seconds < beats[i + 4];
    bars.push_back({beats[i], 20 * std::log10(rms + 1e-6), count / (beats[i + 4] - beats[i])});
  }
  std::vector<double> novelty(bars.size(), 0);
  for (size_t j = 2; j + 1 < bars.size(); ++j) {
    const double dbBefore = (bars[j - 2].db + bars[j - 1].db) / 2, dbAfter = (bars[j].db + bars[j + 1].db) / 2;
    const double rateBefore = (bars[j - 2].onsetRate + bars[j - 1].onsetRate) / 2;
    const double rateAfter = (bars[j].onsetRate + bars[j + 1].onsetRate) / 2;
    novelty[j] = std::abs(dbAfter - dbBefore) / 3.0 + std::abs(rateAfter - rateBefore) / std::max(1.0, rateBefore);
  }
  std::vector<double> sections;
  size_t last = 0;
  for (size_t j = 2; j + 1 < bars.size(); ++j) {
    const bool peak = novelty[j] >= novelty[j - 1] && novelty[j] >= novelty[j + 1];
    if (peak && novelty[j] >= 0.5 && (sections.empty() || j - last >= 4)) {
      sections.push_back(bars[j].start);
      last = j;
    }
  }
  return sections;
}

}  // namespace

SongError::SongError(std::string reasonText, std::vector<std::string> valueTexts)
    : std::runtime_error([&] {
        fmt::dynamic_format_arg_store<fmt::format_context> args;
        for (const std::string& v : valueTexts) args.push_back(v);
        return fmt::vformat(reasonText, args);
      }()),
      reason(std::move(reasonText)),
      values(std::move(valueTexts)) {}

SongSamples DecodeSong(const std::filesystem::path& file, const Progress& progress) {
  SongSamples song;
  song.mono = ReadMono(file, &song.sampleRate, &song.title, progress);
  return song;
}

SongAnalysis AnalyseSong(const std::filesystem::path& file, const Progress& progress) {
  const SongSamples decoded = DecodeSong(file, [&](double done) {
    if (progress) progress(0.4 * done);
  });
  SongAnalysis song = AnalyseSong(decoded, file.string(), [&](double done) {
    if (progress) progress(0.4 + 0.6 * done);
  });
  return song;
}

SongAnalysis AnalyseSong(const SongSamples& decoded, const std::string& name, const Progress& progress) {
  SongAnalysis song;
  song.sampleRate = decoded.sampleRate;
  song.title = decoded.title;
  const std::vector<float>& samples = decoded.mono;
  const int rate = song.sampleRate;
  if (rate <= 0 || samples.empty()) throw SongError("{}: holds no sound", {name});
  song.seconds = static_cast<double>(samples.size()) / rate;
  if (song.seconds < kShortestSongSeconds)
    throw SongError(fmt::format("{{}}: {{}} s long; a level needs a song of at least {:.0f} s", kShortestSongSeconds),
                    {name, Fixed(song.seconds, 1)});
  if (song.seconds > kLongestSongSeconds) throw SongError(TooLong(), {name, Fixed(song.seconds / 60, 1)});
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (peak < 1e-4f) throw SongError("{}: silent (no sound above -80 dBFS)", {name});

  const unsigned hop = HopFor(rate);
  const unsigned window = hop * 4;
  AubioPtr<aubio_tempo_t, del_aubio_tempo> tempo(new_aubio_tempo("default", window, hop, static_cast<uint_t>(rate)));
  AubioPtr<aubio_onset_t, del_aubio_onset> onset(new_aubio_onset("energy", window, hop, static_cast<uint_t>(rate)));
  AubioPtr<fvec_t, del_fvec> in(new_fvec(hop));
  AubioPtr<fvec_t, del_fvec> onsetIn(new_fvec(hop));
  AubioPtr<fvec_t, del_fvec> beatOut(new_fvec(1));
  AubioPtr<fvec_t, del_fvec> onsetOut(new_fvec(1));
  if (!tempo.ptr || !onset.ptr || !in.ptr || !onsetIn.ptr || !beatOut.ptr || !onsetOut.ptr)
    throw SongError("{}: the beat tracker cannot work at {} Hz", {name, std::to_string(rate)});

  // The tempo tracker and the onset detector hear the song apart, so they run
  // side by side: each takes about half of the analysis, most of it their
  // spectra's phases. Both were made above, on this thread (FFTW plans are not
  // made safely from two threads); running them is.
  const auto frameAt = [&](fvec_t* frame, size_t at) {
    for (unsigned i = 0; i < hop; ++i) frame->data[i] = at + i < samples.size() ? samples[at + i] : 0.0f;
  };
  auto tracked = std::async(std::launch::async, [&] {
    std::vector<double> beats;
    for (size_t at = 0; at < samples.size(); at += hop) {
      frameAt(in.ptr, at);
      aubio_tempo_do(tempo.ptr, in.ptr, beatOut.ptr);
      if (beatOut.ptr->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo.ptr));
    }
    return beats;
  });
  std::vector<Onset> onsets;
  std::vector<float> odf;
  odf.reserve(samples.size() / hop + 1);
  ProgressSteps analysed{progress, 0.0, 0.95};
  for (size_t at = 0; at < samples.size(); at += hop) {
    analysed.At(static_cast<double>(at) / static_cast<double>(samples.size()));
    frameAt(onsetIn.ptr, at);
    aubio_onset_do(onset.ptr, onsetIn.ptr, onsetOut.ptr);
    odf.push_back(aubio_onset_get_descriptor(onset.ptr));
    if (onsetOut.ptr->data[0] != 0)
      onsets.push_back({aubio_onset_get_last_s(onset.ptr), aubio_onset_get_descriptor(onset.ptr)});
  }
  song.beats = tracked.get();
  double strongest = 0;
  for (const Onset& o : onsets) strongest = std::max(strongest, o.strength);
  if (strongest > 0)
    for (Onset& o : onsets) o.strength /= strongest;
  song.onsets = std::move(onsets);
  song.beats = TrackBeats(song.beats, odf, static_cast<double>(hop) / rate, song.onsets, &song.heard);
  // Turns go only on beats an onset marks: a song with hardly any (a drone,
  // noise) would make a level without turns.
  if (std::count(song.heard.begin(), song.heard.end(), true) < 8)
    throw SongError("{}: no steady beat to build a level on", {name});
  song.sections = FindSections(song.beats, samples, rate, song.onsets);
  std::vector<double> intervals;
  for (size_t i = 1; i < song.beats.size(); ++i) intervals.push_back(song.beats[i] - song.beats[i - 1]);
  const double period = Median(intervals);
  song.tempo = period > 0 ? 60.0 / period : 0;
  if (progress) progress(1.0);
  return song;
}

}  // namespace vx::course
