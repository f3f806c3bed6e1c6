#include "app/commands/CommandLine.h"

#include "engine/core/FileWrite.h"

#include <cstdio>
#include <exception>
#include <string>

namespace vx::app {

namespace {

// "vornex run": the program and the commands parsed so far.
std::string CommandName(const CLI::App& cli) {
  std::string command = "vornex";
  for (const CLI::App* sub = &cli; sub;) {
    const auto parsed = sub->get_subcommands();
    sub = parsed.empty() ? nullptr : parsed.back();
    if (sub) command += " " + sub->get_name();
  }
  return command;
}

}  // namespace

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Help, the version and a command's own status are CLI11's to print and pass on.
    if (e.get_exit_code() == 0 || dynamic_cast<const CLI::RuntimeError*>(&e)) return cli.exit(e);
    const std::string command = CommandName(cli);
    std::string message = e.what();
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", command.c_str(), message.c_str(), command.c_str());
    return 2;
  } catch (const std::exception& e) {
    // What a command did not expect (printing to a full disk throws in fmt): one line, not an abort.
    std::fprintf(stderr, "%s: %s\n", CommandName(cli).c_str(), e.what());
    return 1;
  }
}

int ExitStatusAfterOutput(int status) {
  const std::string why = FlushStandardOutput();
  // A failed command has said why already; the lost output is the same fault, most likely.
  if (why.empty() || status != 0) return status;
  std::fprintf(stderr, "vornex: cannot write to standard output: %s\n", why.c_str());
  return 1;
}

}  // namespace vx::app
