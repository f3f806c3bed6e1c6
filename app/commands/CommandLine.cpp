#include "app/commands/CommandLine.h"

#include "engine/core/FileWrite.h"

#include <cstdio>
#include <string>

namespace vx::app {

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Help, the version and a command's own status are CLI11's to print and pass on.
    if (e.get_exit_code() == 0 || dynamic_cast<const CLI::RuntimeError*>(&e)) return cli.exit(e);
    std::string command = "vornex";
    for (const CLI::App* sub = &cli; sub;) {
      const auto parsed = sub->get_subcommands();
      sub = parsed.empty() ? nullptr : parsed.back();
      if (sub) command += " " + sub->get_name();
    }
    std::string message = e.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", command.c_str(), message.c_str(),
                 command.c_str());
    return 2;
  }
}

int ExitStatusAfterOutput(int status) {
  const std::string why = FlushStandardOutput();
  if (why.empty()) return status;
  std::fprintf(stderr, "vornex: cannot write to standard output: %s\n", why.c_str());
  return status == 0 ? 1 : status;
}

}  // namespace vx::app
