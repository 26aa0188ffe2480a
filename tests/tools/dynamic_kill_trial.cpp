// Kills parvane-batch with SIGKILL at random moments of dynamic runs (a base case with
// --replace or a scenario, over a folder holding a whole pair of runs of another variant),
// many times, and asks the readers after each kill: compare-dynamic must either compare one
// whole base case and its whole scenario (every data file that of one run) or refuse; a
// scenario must either follow a whole base case or refuse. Too slow and too dependent on
// timing for the test suite; run it by hand:
//
//   dynamic_kill_trial PARVANE-BATCH FOLDER [TRIALS]
//
// It exits 0 when no reader took a sequence that was not whole, and a final base case and
// scenario run and compare.

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace {

using trial::Run;
using trial::Start;

constexpr int kLastPeriod = 6;

/// How many periods 0, 1, ... of `prefix` the folder holds as model and data file.
int Periods(const std::string& folder, const std::string& prefix) {
  int p = 0;
  for (;; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d", prefix.c_str(), p);
    if (::access((folder + name + ".VZM").c_str(), F_OK) != 0 || ::access((folder + name + ".CFF").c_str(), F_OK) != 0)
      return p;
  }
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

long Microseconds(std::chrono::steady_clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

/// The data files of periods 0..kLastPeriod of `prefix`, in order ("" where one is missing).
std::vector<std::string> DataFiles(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> files;
  for (int p = 0; p <= kLastPeriod; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.CFF", prefix.c_str(), p);
    files.push_back(ReadBytes(folder + name));
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: dynamic_kill_trial PARVANE-BATCH FOLDER [TRIALS]\n";
    return 2;
  }
  const std::string batch = argv[1], folder = std::string(argv[2]) + "/", runs = folder + "runs/";
  const int trials = argc > 3 ? std::atoi(argv[3]) : 30;
  const std::string model = folder + "M.VZM";
  if (!Run({batch, "example-model", "--shape", "small", "-o", model})) return std::cerr << "example-model failed\n", 2;
  // Two variants of each run, so that a folder mixing the files of two runs can be told.
  const auto base = [&](int v) {
    return std::vector<std::string>{batch, "dynamic", "base", model, "--folder", runs, "--periods",
                                    std::to_string(kLastPeriod), "--ratio", v == 0 ? "0.5" : "0.6", "--replace"};
  };
  const auto scenario = [&](int w) {
    return std::vector<std::string>{batch, "dynamic", "scenario", model, "--folder", runs, "--shock",
                                    w == 0 ? "0:*:1=X*1.1" : "0:*:1=X*1.2"};
  };
  const std::vector<std::string> compare{batch, "compare-dynamic", runs};

  // The data files every whole run leaves (the model files name their folder and date), and
  // how long each run takes: kills are spread over that time.
  std::vector<std::string> baseFiles[2], scenarioFiles[2][2];
  long baseTime = 0, scenarioTime = 0;
  for (int v = 0; v < 2; ++v)
    for (int w = 0; w < 2; ++w) {
      const auto t0 = std::chrono::steady_clock::now();
      if (!Run(base(v))) return std::cerr << "the base case failed\n", 2;
      const auto t1 = std::chrono::steady_clock::now();
      if (!Run(scenario(w))) return std::cerr << "the scenario failed\n", 2;
      const auto t2 = std::chrono::steady_clock::now();
      if (!Run(compare)) return std::cerr << "the comparison failed\n", 2;
      baseTime = std::max(baseTime, Microseconds(t1 - t0));
      scenarioTime = std::max(scenarioTime, Microseconds(t2 - t1));
      baseFiles[v] = DataFiles(runs, "BASE_");
      scenarioFiles[v][w] = DataFiles(runs, "SCEN_");
    }
  const auto whole = [&] {
    const std::vector<std::string> b = DataFiles(runs, "BASE_"), s = DataFiles(runs, "SCEN_");
    for (int v = 0; v < 2; ++v)
      for (int w = 0; w < 2; ++w)
        if (b == baseFiles[v] && s == scenarioFiles[v][w] && Periods(runs, "BASE_") == kLastPeriod + 1 &&
            Periods(runs, "SCEN_") == kLastPeriod + 1)
          return true;
    return false;
  };

  std::mt19937 random(20261);
  int baseKills = 0, scenarioKills = 0, finished = 0, compared = 0, refused = 0, notWhole = 0, scenarioRefused = 0;
  for (int t = 0; t < trials; ++t) {
    // Each kill falls on a folder that holds a whole base case and scenario of one variant,
    // which the killed run (of the other) replaces.
    const int v = static_cast<int>(random() % 2), w = static_cast<int>(random() % 2);
    if (!Run(base(v)) || !Run(scenario(w))) return std::cerr << "a run to start from failed\n", 2;
    const bool killBase = random() % 2 == 0;
    const long window = killBase ? baseTime : scenarioTime;
    const pid_t pid = Start(killBase ? base(1 - v) : scenario(1 - w));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned long>(window * 11 / 10 + 1)));
    const bool killed = ::kill(pid, SIGKILL) == 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!killed || !WIFSIGNALED(status)) ++finished;
    (killBase ? baseKills : scenarioKills) += 1;

    // The readers' answers: a comparison accepted must have seen one whole pair of runs.
    if (Run(compare)) {
      ++compared;
      if (!whole()) ++notWhole;
    } else {
      ++refused;
    }
    if (killBase) {
      // A scenario after a killed base case follows a whole base case or refuses.
      const bool baseWhole = DataFiles(runs, "BASE_") == baseFiles[0] || DataFiles(runs, "BASE_") == baseFiles[1];
      if (!Run(scenario(w))) ++scenarioRefused;
      else if (!baseWhole) ++notWhole;
    }
  }
  const bool recovered = Run(base(0)) && Run(scenario(0)) && Run(compare);
  std::cout << trials << " kills (" << baseKills << " of base cases over about " << baseTime / 1000 << " ms, "
            << scenarioKills << " of scenarios over about " << scenarioTime / 1000 << " ms; " << finished
            << " runs finished before the kill): the comparison compared " << compared << " folders and refused "
            << refused << "; " << scenarioRefused << " scenarios refused to follow a killed base case; " << notWhole
            << " sequences taken that were not whole; a final run and comparison "
            << (recovered ? "worked" : "FAILED") << ".\n";
  return notWhole == 0 && recovered ? 0 : 1;
}
