// Runs the real vornex binary, as a level maker would, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string err;  // what it wrote to standard error
};

std::string ReadText(const std::filesystem::path& p);

// Runs `vornex run ARGS` with its store at DIR/store.sqlite (unless ARGS give --store), never the user's,
// standard output to `stdoutFile` and standard error kept in DIR.
Result RunVornex(std::vector<std::string> args, const std::filesystem::path& dir,
                 const std::filesystem::path& stdoutFile = "/dev/null");
// The same for another subcommand (`vornex capture ARGS`).
Result RunVornexCommand(const std::string& command, std::vector<std::string> args, const std::filesystem::path& dir,
                        const std::filesystem::path& stdoutFile = "/dev/null");

// How a bounded run is started: more of the environment, and the time it may take.
struct Launch {
  std::vector<std::string> env = {};      // NAME=VALUE, added to (or replacing) the test's own
  std::vector<std::string> unset = {};    // NAMEs of the test's own left out
  std::vector<std::string> wrapper = {};  // a program that runs vornex (its path first), such as setpriv
  std::filesystem::path stdoutFile = "/dev/null";
  double timeoutSeconds = 60;  // then it is killed: status 128 + 9
};
// `vornex ARGS` (any command, or none), with its store in DIR as above.
Result RunVornexBounded(std::vector<std::string> args, const std::filesystem::path& dir, const Launch& launch);

}  // namespace vx::test
