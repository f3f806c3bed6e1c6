/*
 * Builds the argument list and environment for a child vornex process, has RunChild run it, and
 * returns its status with what it wrote to standard error. RunVornex supplies a store option when
 * there is none and hands on to RunVornexCommand, which puts the subcommand first and calls
 * RunVornexBounded, where the launch happens. Standard error passes through stderr.txt in the
 * run's folder, so runs at the same time need separate folders.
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
  args.insert(args.begin(), command);
  return RunVornexBounded(std::move(args), dir, {.stdoutFile = stdoutFile, .timeoutSeconds = 0});
}

Result RunVornexBounded(std::vector<std::string> args, const std::filesystem::path& dir, const Launch& launch) {
  args.insert(args.begin(), VX_VORNEX_BINARY);
  args.insert(args.begin(), launch.wrapper.begin(), launch.wrapper.end());
  std::vector<std::string> env = launch.env;
  env.push_back("VORNEX_STORE=" + (dir / "store.sqlite").string());
  // The name compared keeps its "=", so PATH= does not match PATHX=1. An entry without "=" gives
  // an empty name, which matches anything, and is not inherited.
  auto named = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
  };
  for (const std::string& name : launch.unset) env.push_back(name + "=");  // a marker, dropped below
  for (char** e = environ; *e; ++e)
    if (!named(*e)) env.emplace_back(*e);
  // Only an empty value is dropped: with HOME in `unset`, "HOME=" goes but a "HOME=/x" from
  // launch.env stays.
  std::erase_if(env, [&](const std::string& e) {
    return std::find(launch.unset.begin(), launch.unset.end(), e.substr(0, e.size() - 1)) != launch.unset.end() &&
           e.back() == '=';
  });
  // These pointers reach into the strings of `env`, which must not change until RunChild returns.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::filesystem::path errFile = dir / "stderr.txt";
  Result r;
  r.status = RunChild(std::move(args), envp.data(), launch.stdoutFile, errFile, launch.timeoutSeconds);
  if (r.status == -1) return r;
  r.err = ReadText(errFile);
  return r;
}

}  // namespace vx::test
