// The program's end of the command line: parsing it with the commands'
// callbacks, and the exit status that results. Every refusal of the command
// line is exit status 2 with CLI11's message on one line; output lost on the
// way to standard output is exit status 1, never a silent 0.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>

namespace vx::app {

// Parses the command line, running the callback of the command it names.
// Nothing when the caller is to go on; else the exit status: 0 after help or
// the version, a command's own status (its CLI::RuntimeError), 2 for any
// refusal of the command line, with the message ("vornex run: --frames: ..."),
// 1 for an exception a command let out (its message on one line).
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv);

// `status`, or 1 when what the program printed could not all be written to
// standard output (then a line on standard error says why).
int ExitStatusAfterOutput(int status);

}  // namespace vx::app
