#pragma once

#include "engine/core/Subsystem.h"

#include <string>
#include <string_view>

namespace vx {

// The application as the game asks things of it: quit, and open an address
// with the system. The window player and the runner watch QuitRequested()
// and end after the current frame.
class Application final : public Subsystem {
 public:
  // Ignored where the game cannot quit (CanQuit).
  void Quit() { quitRequested_ = CanQuit(); }
  bool QuitRequested() const { return quitRequested_; }
  // False in the browser: a page cannot close its tab, and a game that ended
  // its frame loop would leave the player on a black page.
  static bool CanQuit();
  // False while the window has lost the focus or the page is in the
  // background (told by the window player); a game pauses then.
  void SetFocused(bool focused) { focused_ = focused; }
  bool Focused() const { return focused_; }

  // Hands `url` to the system's opener (xdg-open) as its one argument: no
  // shell ever sees it. Only http and https addresses with a host and mailto
  // addresses without attachment parameters are passed on; anything else
  // (the empty address, control characters, `http:///etc/passwd`,
  // `mailto:a@b?attach=...`) is refused with one error-log line. The opener
  // runs in its own session with standard input and output on /dev/null and
  // no other file of ours open. Does not wait for it. False when refused or
  // when the opener could not be started. In the web build the page opens it
  // in a new tab instead.
  bool OpenUrl(std::string_view url);

  // The program run to open addresses (tests use a recorder).
  void SetOpener(std::string program) { opener_ = std::move(program); }
  const std::string& Opener() const { return opener_; }

  static bool IsOpenableUrl(std::string_view url);

 private:
  bool quitRequested_ = false;
  bool focused_ = true;
  std::string opener_ = "xdg-open";
};

}  // namespace vx
