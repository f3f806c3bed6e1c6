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
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Hands `url` to the system's opener (xdg-open) as its one argument: no
  // shell ever sees it. Only http, https and mailto addresses are passed on,
  // and the empty address (which the opener refuses on its own); anything
  // else is refused with an error-log line. Does not wait for the opener.
  // False when refused or when the opener could not be started.
  bool OpenUrl(std::string_view url);

  // The program run to open addresses (tests use a recorder).
  void SetOpener(std::string program) { opener_ = std::move(program); }
  const std::string& Opener() const { return opener_; }

  static bool IsOpenableUrl(std::string_view url);

 private:
  bool quitRequested_ = false;
  std::string opener_ = "xdg-open";
};

}  // namespace vx
