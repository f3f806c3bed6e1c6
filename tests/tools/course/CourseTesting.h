// Helpers for the course builder's tests: the songs as files (SongFiles.h),
// the builder run as a program, songs it must refuse.
#pragma once

#include "SongFiles.h"

#include "support/ChildProcess.h"

#include <cmath>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vx::course::testing {

struct ToolResult {
  int status = -1;
  std::string out, err;
};

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs PROGRAM with ARGS; its output is kept in DIR. `dataHome` (when given)
// is its XDG_DATA_HOME, where the program keeps the player's data, and it
// runs without a display.
inline ToolResult RunTool(const char* program, const std::vector<std::string>& args, const fs::path& dir,
                          const fs::path& dataHome = {}) {
  const auto dropped = [&](std::string_view e) {
    if (dataHome.empty()) return false;
    for (std::string_view name :
         {"XDG_DATA_HOME=", "VORNEX_STORE=", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="})
      if (e.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  const fs::path out = dir / "tool-stdout.txt", err = dir / "tool-stderr.txt";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!dropped(*e)) env.push_back(*e);
  if (!dataHome.empty()) env.push_back("XDG_DATA_HOME=" + dataHome.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  ToolResult r;
  r.status = vx::test::RunChild(std::move(all), envp.data(), out, err);
  if (r.status == -1) return r;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

inline ToolResult RunCourseTool(const std::vector<std::string>& args, const fs::path& dir) {
  return RunTool(VX_COURSE_BINARY, args, dir);
}

// A click every half second over a soft tone: something a beat tracker can follow.
inline std::vector<float> Tone(double seconds, int rate, float level) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double click = std::fmod(t, 0.5) < 0.01 ? 1.0 : 0.0;
    s[i] = level * static_cast<float>(0.3 * std::sin(2 * 3.14159265 * 220 * t) + 0.7 * click);
  }
  return s;
}

// Files that make no level, with what the refusal says in English and in Chinese.
struct BadSong {
  fs::path song;
  const char* says;
  const char* saysZh;
};

inline std::vector<BadSong> MakeBadSongs(const fs::path& dir) {
  const fs::path text = dir / "notes.ogg";
  std::ofstream(text) << "these are not the sounds you are looking for\n";
  const fs::path silent = dir / "silent.wav";
  WriteWav(silent, std::vector<float>(30 * 22050, 0.0f), 22050);
  const fs::path shortSong = dir / "short.wav";
  WriteWav(shortSong, Tone(2.0, 22050, 0.8f), 22050);
  const fs::path drone = dir / "drone.wav";  // sound, but no beat
  {
    std::vector<float> hum(20 * 22050);
    for (size_t i = 0; i < hum.size(); ++i)
      hum[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 220 * i / 22050.0));
    WriteWav(drone, hum, 22050);
  }
  const fs::path folder = dir / "folder.ogg";
  fs::create_directories(folder);
  const fs::path cut = dir / "cut.ogg";  // a download that stopped part way
  {
    const std::string whole = Slurp(SourceDir() / "content/songs/neon-steps.ogg");
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  const fs::path longSong = dir / "long.wav";  // refused by its header, before it is decoded
  WriteWav(longSong, std::vector<float>(16 * 60 * 8000, 0.0f), 8000);
  const fs::path big = dir / "big.wav";  // refused by its size, before it is read
  std::ofstream(big).close();
  fs::resize_file(big, uintmax_t{161} << 20);
  return {{dir / "missing.ogg", "no such file", "没有这个文件"},
          {text, "not a song", "不是能读取的歌曲"},
          {silent, "silent", "没有声音"},
          {shortSong, "2.0 s long", "只有 2.0 秒"},
          {drone, "no steady beat", "没有稳定的节拍"},
          {folder, "not a regular file", "不是普通文件"},
          {cut, "truncated, or its length is unknown", "文件不完整"},
          {longSong, "16.0 minutes long", "长 16.0 分钟"},
          {big, "161 MB; a song may take at most 160 MB", "歌曲最大 160 MB"}};
}

}  // namespace vx::course::testing
