/*
 * Checks how AudioClip gets its samples, both from files and from memory. The file tests write a
 * sound with libsndfile into a directory of their own, load it back with AudioClip::Load, and
 * compare rate, channels, length and samples with what was written. The two ways in are held to
 * different rules for bad input: Load must still return a clip, silent and with one logged error,
 * while the constructor must throw std::invalid_argument. An ErrorCapture is made before each load
 * whose log output is checked.
 */
#include "TestTones.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>
#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

namespace vx {
namespace {

namespace fs = std::filesystem;

class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests that run at the same time in separate directories. For a
    // parameterised test that name holds a slash, as in "DecodesLengthRateChannelsAndSound/Flac",
    // so the path is two levels deep and needs create_directories.
    dir_ = fs::temp_directory_path() /
           ("vx-audio-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes samples with libsndfile; false when this libsndfile cannot write the
  // format. Lossy formats are written from floats: libsndfile 1.2.0's MP3
  // encoder garbles 16-bit input.
  bool Write(const fs::path& file, int format, const ClipSamples& s) {
    SF_INFO info{};
    info.samplerate = s.sampleRate;
    info.channels = s.channels;
    info.format = format;
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // The submask drops the container and leaves the encoding, so WAV and FLAC with PCM_16 both
    // take the integer path and their samples reach the file unscaled.
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
      sf_writef_short(f, s.pcm.data(), s.Frames());
    } else {
      std::vector<float> samples(s.pcm.begin(), s.pcm.end());
      // libsndfile takes floats as -1 to 1 by default: -16384 becomes -0.5. Dividing by 32768, a
      // power of two, loses nothing, so the float and 24-bit files still hold the exact sample
      // values.
      for (float& v : samples) v /= 32768.0f;
      sf_writef_float(f, samples.data(), s.Frames());
    }
    // Closing completes the header and writes out what is buffered, so it has to come before the
    // file is loaded.
    sf_close(f);
    return true;
  }

  fs::path dir_;
};

struct FormatCase {
  const char* name;
  const char* extension;
  int format;
  // In seconds. With 0.0, EXPECT_NEAR accepts only the exact length.
  double lengthTolerance;  // lossy codecs pad or trim a little
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in FormatCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the file fixture here rather than in the base, so that plain TEST_F tests
// can go on using AudioClipFiles.
class AudioClipFormats : public AudioClipFiles, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AudioClipFormats, DecodesLengthRateChannelsAndSound) {
  const FormatCase& c = GetParam();
  const ClipSamples tone = test::Tone(440.0, 1.5, 44100, 2);
  const fs::path file = dir_ / (std::string("tone.") + c.extension);
  if (!Write(file, c.format, tone)) GTEST_SKIP() << "this libsndfile cannot write " << c.name;

  ErrorCapture errors;
  auto clip = AudioClip::Load("tone", file);
  EXPECT_TRUE(errors.Lines().empty());
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Kind(), "clip");
  EXPECT_EQ(clip->SampleRate(), 44100);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_NEAR(clip->Length(), 1.5, c.lengthTolerance);
  // The middle of the clip still carries the tone at its level (0.5 peak: RMS 0.354).
  EXPECT_NEAR(test::Rms(clip->Samples()->pcm, 2, 0, 22050, 22050), 0.354, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipFormats,
                         ::testing::Values(FormatCase{"Wav", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.0},
                                           FormatCase{"WavFloat", "wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0},
                                           FormatCase{"Wav24", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0.0},
                                           FormatCase{"Flac", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.0},
                                           FormatCase{"OggVorbis", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.01},
                                           FormatCase{"Mp3", "mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.06}),
                         [](const auto& param) { return std::string(param.param.name); });

// 0.25 s at 22050 Hz is 5512.5 frames, and the tone has 5513. The expected length is therefore
// 5513 / 22050, slightly over 0.25 s.
TEST_F(AudioClipFiles, MonoStaysMonoAndTheLengthIsExactForPcm) {
  const ClipSamples tone = test::Tone(440.0, 0.25, 22050, 1);
  ASSERT_TRUE(Write(dir_ / "mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, tone));
  auto clip = AudioClip::Load("mono", dir_ / "mono.wav");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frames(), 5513);
  EXPECT_DOUBLE_EQ(clip->Length(), 5513.0 / 22050.0);
  EXPECT_EQ(clip->Samples()->pcm, tone.pcm);
}

TEST_F(AudioClipFiles, MoreThanTwoChannelsKeepFrontLeftAndRight) {
  ClipSamples quad;
  quad.sampleRate = 8000;
  quad.channels = 4;
  // Two frames of four interleaved channels: 1 2 3 4, then 5 6 7 8. Keeping the first two of each
  // gives 1 2 5 6; a downmix would give other numbers.
  quad.pcm = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(Write(dir_ / "quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, quad));
  auto clip = AudioClip::Load("quad", dir_ / "quad.wav");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Samples()->pcm, (std::vector<int16_t>{1, 2, 5, 6}));
}

// Every unreadable file: one error line naming the clip and the file, and a
// silent clip of length 0.
TEST_F(AudioClipFiles, AnUnreadableFileGivesOneErrorAndASilentClip) {
  struct Bad {
    const char* what;
    std::function<fs::path(const fs::path&)> make;
    const char* fragment = "";  // also in the error line
  };
  // Silence of `seconds` at `rate` with `channels`, as 8-bit PCM (small files).
  auto silence = [this](const char* name, int rate, int channels, int seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* f = sf_open((dir_ / name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    // One second of frames, written once per second asked for, so a clip of 601 s needs no more
    // memory than a short one. With 0 seconds the loop writes nothing and the file is a header
    // alone.
    const std::vector<short> zeros(static_cast<size_t>(rate) * static_cast<size_t>(channels), 0);
    for (int s = 0; f && s < seconds; ++s) sf_writef_short(f, zeros.data(), rate);
    if (f) sf_close(f);
    return dir_ / name;
  };
  const Bad cases[] = {
      {"missing", [](const fs::path& d) { return d / "nowhere.ogg"; }},
      {"garbage",
       [](const fs::path& d) {
         std::ofstream(d / "garbage.ogg") << "this is not an ogg file at all, just text";
         return d / "garbage.ogg";
       }},
      {"empty",
       [](const fs::path& d) {
         std::ofstream(d / "empty.wav").flush();
         return d / "empty.wav";
       }},
      {"a folder",
       [](const fs::path& d) {
         fs::create_directories(d / "folder.ogg");
         return d / "folder.ogg";
       }},
      {"a truncated header",
       [](const fs::path& d) {
         std::ofstream(d / "cut.wav", std::ios::binary) << "RIFF\x24\x00\x00\x00WAVEfmt ";
         return d / "cut.wav";
       }},
      // A FIFO would block the decoder's open for ever.
      {"a FIFO",
       [](const fs::path& d) {
         fs::remove(d / "fifo.ogg");  // left by a run that was killed
         // mkfifo fails if the path already exists, hence the removal before it.
         EXPECT_EQ(::mkfifo((d / "fifo.ogg").c_str(), 0600), 0);
         return d / "fifo.ogg";
       },
       "not a regular file"},
      {"longer than the limit",
       [&](const fs::path&) { return silence("long.wav", 4000, 1, static_cast<int>(AudioClip::kMaxSeconds) + 1); },
       "longer than 600 seconds"},
      {"a header with no samples", [&](const fs::path&) { return silence("none.wav", 8000, 1, 0); },
       "holds no samples"},
      {"more channels than the limit", [&](const fs::path&) { return silence("wide.wav", 8000, 9, 1); },
       "9 channels are more than 8"},
      {"a sample rate above the limit", [&](const fs::path&) { return silence("fast.wav", 400000, 1, 1); },
       "above 192000 Hz"},
      // libsndfile finds no end to an OGG cut short and gives its length as the
      // largest count: not "longer than 600 seconds".
      {"a truncated OGG",
       [&](const fs::path& d) {
         ClipSamples tone;
         tone.sampleRate = 22050;
         tone.channels = 1;
         // Three seconds of a sawtooth that repeats every 100 samples, from -15000 to 14700, well
         // inside 16 bits.
         for (int i = 0; i < 3 * 22050; ++i) tone.pcm.push_back(static_cast<int16_t>((i % 100) * 300 - 15000));
         EXPECT_TRUE(Write(d / "whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone));
         fs::copy_file(d / "whole.ogg", d / "cut.ogg", fs::copy_options::overwrite_existing);
         // Half the bytes are cut from a copy, so the start of the stream stays valid and only its
         // end is lost.
         fs::resize_file(d / "cut.ogg", fs::file_size(d / "whole.ogg") / 2);
         return d / "cut.ogg";
       },
       "the file is truncated or its length is unknown"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is made before the capture starts, so only the load can add to the captured lines.
    const fs::path file = c.make(dir_);
    ErrorCapture errors;
    auto clip = AudioClip::Load("song", file);
    // Checked ahead of the assertions below, which would end the test before a wrong message was
    // shown. The guard is there because the failure text reads the first line.
    if (!errors.Lines().empty()) {
      EXPECT_TRUE(errors.Contains(c.fragment)) << errors.Lines()[0];
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Length(), 0.0);
    EXPECT_EQ(clip->Frames(), 0);
    // Must be an ASSERT: the next two checks index the first line.
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find("\"song\""), std::string::npos) << errors.Lines()[0];
    EXPECT_NE(errors.Lines()[0].find(file.string()), std::string::npos) << errors.Lines()[0];
  }
}

TEST(AudioClip, SamplesMadeInMemoryAreChecked) {
  auto bad = [](int rate, int channels, size_t values) {
    ClipSamples s;
    s.sampleRate = rate;
    s.channels = channels;
    s.pcm.resize(values);
    return s;
  };
  EXPECT_THROW(AudioClip("x", bad(0, 1, 4)), std::invalid_argument);
  // Six values make two whole frames of three channels, so only the channel count can be refused.
  // In the next case the count is fine, but five values do not fill whole stereo frames.
  EXPECT_THROW(AudioClip("x", bad(44100, 3, 6)), std::invalid_argument);
  EXPECT_THROW(AudioClip("x", bad(44100, 2, 5)), std::invalid_argument);
  // 8000 values in two channels are 4000 frames, half a second at 8000 Hz.
  EXPECT_DOUBLE_EQ(AudioClip("x", bad(8000, 2, 8000)).Length(), 0.5);
  EXPECT_EQ(AudioClip("silent").Length(), 0.0);
}

}  // namespace
}  // namespace vx
