/*
 * Starts the engine's program as a child process and returns its exit status with its error text.
 * RunVornex makes sure a store is named, then hands over to RunVornexCommand, which builds the
 * arguments and environment and reads stderr.txt back from the given folder. That folder also
 * holds the default store, so runs given the same folder share both files.
 */
#include "VornexProcess.h"

#include "support/ChildProcess.h"

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace vx::test {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Result RunVornex(std::vector<std::string> args, const std::filesystem::path& dir,
                 const std::filesystem::path& stdoutFile) {
  // A run keeps its records only in a store it is given.
  if (std::find(args.begin(), args.end(), "--store") == args.end())
    args.insert(args.end(), {"--store", (dir / "store.sqlite").string()});
  return RunVornexCommand("run", std::move(args), dir, stdoutFile);
}

Result RunVornexCommand(const std::string& command, std::vector<std::string> args, const std::filesystem::path& dir,
                        const std::filesystem::path& stdoutFile) {
  args.insert(args.begin(), {VX_VORNEX_BINARY, command});
  std::vector<std::string> env;
  // An inherited VORNEX_STORE is left out, so the one added below is the only entry.
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("VORNEX_STORE=", 0) != 0) env.emplace_back(*e);
  env.push_back("VORNEX_STORE=" + (dir / "store.sqlite").string());
  // These pointers lead into the strings of env, which must not change until the child has
  // started.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::filesystem::path errFile = dir / "stderr.txt";
  Result r;
  r.status = RunChild(std::move(args), envp.data(), stdoutFile, errFile);
  // On -1 the error text stays empty.
  if (r.status == -1) return r;
  r.err = ReadText(errFile);
  return r;
}

}  // namespace vx::test
