#include "VornexProcess.h"

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("VORNEX_STORE=", 0) != 0) env.emplace_back(*e);
  env.push_back("VORNEX_STORE=" + (dir / "store.sqlite").string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::filesystem::path errFile = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Result r;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = ReadText(errFile);
  return r;
}

}  // namespace vx::test
