#pragma once

namespace vx {

// Keeps game time in step with the playing song in the window player, where
// game time follows the wall clock and the song follows the audio device's
// clock. Each frame the player passes the wall-clock delta and the song
// source's state; the delta it returns is the one to give World::Frame.
//
// The device reports the song's position coarsely (it moves once per mixing
// period, ~20 ms), so the readings are smoothed first; the game is then
// steered towards the smoothed song position by at most kSlew of each frame's
// delta, so that the line never visibly jumps. A stall of the frame loop is
// different: each delta is capped at kMaxDelta, and a game more than kCatchUp
// behind the song takes frames of up to kMaxDelta until it is back in step. Without a playing song (menus, a paused
// song after a loss) game time is plain wall time, and a song that starts,
// resumes or jumps (a revival's rewind, a loop) is locked onto afresh.
class SongClock {
 public:
  static constexpr double kSmoothing = 0.05;  // share of a reading's error taken per frame
  static constexpr double kSlew = 0.1;        // most a delta is stretched or shrunk, as a share
  static constexpr double kMaxDelta = 0.1;    // seconds; the longest frame the game is given
  static constexpr double kCatchUp = 0.05;    // seconds behind beyond which the slew limit is lifted
  static constexpr double kRelock = 0.5;      // seconds; a reading this far off is a jump

  double Step(double wallDelta, bool songPlaying, double songTime);

  // How much later the player hears the song than its position says (device
  // buffers, a wireless headset), less how much later the picture is seen:
  // the calibration's measure. Game time is steered to the song as heard,
  // `offset` behind the position read; a negative offset puts it ahead.
  void SetAudioOffset(double offset) { offset_ = offset; }
  double AudioOffset() const { return offset_; }

  // Where the game stands in the song (meaningful while locked).
  double GameSongTime() const { return game_; }
  // How far the song as heard is ahead of the game (behind: negative); 0 unlocked.
  double Lead() const { return locked_ ? song_ - game_ : 0.0; }
  bool Locked() const { return locked_; }

 private:
  bool locked_ = false;
  double song_ = 0.0;  // the smoothed song position
  double game_ = 0.0;  // the song position the game has reached
  double offset_ = 0.0;
};

}  // namespace vx
