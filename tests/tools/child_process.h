#pragma once
// Starting the batch tool from the hand-run trial programs: its output goes nowhere, and a
// run's success is its exit status 0.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace trial {

/// Starts `args` (args[0] the program) with standard output and error sent to /dev/null.
inline pid_t Start(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

/// Runs `args` to its end; true when it exited with status 0.
inline bool Run(const std::vector<std::string>& args) {
  int status = 0;
  ::waitpid(Start(args), &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace trial
