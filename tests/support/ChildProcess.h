// Running a program of the build from a test, as a user would start it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace vx::test {

// A child's input from /dev/null, its output and errors into files of their own.
inline void RedirectStandardStreams(posix_spawn_file_actions_t& actions, const std::filesystem::path& out,
                                    const std::filesystem::path& err) {
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// Runs `args` (the program first) with `envp` as its environment, standard
// input from /dev/null and standard output and error written to `out` and
// `err`, and waits for it. Its exit status, 128 + the signal that ended it, or
// -1 when it could not be started.
// With `timeoutSeconds` above 0, a program still running then is killed (128 + SIGKILL).
inline int RunChild(std::vector<std::string> args, char* const* envp, const std::filesystem::path& out,
                    const std::filesystem::path& err, double timeoutSeconds = 0) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  RedirectStandardStreams(actions, out, err);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (timeoutSeconds > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } else {
    waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace fs = std::filesystem;

// Finds a program on PATH; empty when it is not installed.
inline fs::path Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && access((fs::path(d) / name).c_str(), X_OK) == 0) return fs::path(d) / name;
  return {};
}

// A child process left running, with its own environment additions, run in
// the source folder (the player finds "content" there) unless given another, output to files.
class Child {
 public:
  Child(std::vector<std::string> args, const std::vector<std::string>& env, const fs::path& out, const fs::path& err,
        int keepFd = -1, const fs::path& workingDir = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      bool replaced = false;
      for (const auto& add : env)
        if (entry.substr(0, entry.find('=') + 1) == std::string_view(add).substr(0, add.find('=') + 1)) replaced = true;
      if (!replaced) envs.emplace_back(entry);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    RedirectStandardStreams(actions, out, err);
    posix_spawn_file_actions_addchdir_np(&actions, (workingDir.empty() ? WorkingDir() : workingDir).c_str());
    (void)keepFd;  // inherited as it stands (not close-on-exec)
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  void Signal(int sig) const {
    if (pid_ > 0) kill(pid_, sig);
  }
  // Exit status (128 + signal), or -1 when it did not end in time (it is killed).
  int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  static fs::path WorkingDir() {
    const char* dir = std::getenv("VX_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
  }
  pid_t pid_ = -1;
};

}  // namespace vx::test
