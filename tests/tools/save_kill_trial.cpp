// Kills parvane-batch with SIGKILL while it saves a large result over an existing pair, many
// times, and counts what each kill left: the old pair, the new pair, a mixed pair (one file
// of each save) or a corrupt file (neither). Too slow and too dependent on timing for the
// test suite; run it by hand:
//
//   save_kill_trial PARVANE-BATCH FOLDER [TRIALS]
//
// It exits 0 when no file was corrupt, at most one pair was mixed, and no temporary file
// was left after a final save.

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int TemporaryFiles(const std::string& folder) {
  int count = 0;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (std::string(entry->d_name).find(".parvane-save-") != std::string::npos) ++count;
    ::closedir(dir);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: save_kill_trial PARVANE-BATCH FOLDER [TRIALS]\n";
    return 2;
  }
  const std::string batch = argv[1], folder = std::string(argv[2]) + "/";
  const int trials = argc > 3 ? std::atoi(argv[3]) : 60;
  const std::string in = folder + "IN.VZM", out = folder + "OUT.VZM", outData = folder + "OUT.CFF";
  const std::vector<std::string> save{batch, "solve", in, "-o", out};

  if (!Run({batch, "example-model", "--shape", "large", "-o", in})) return std::cerr << "example-model failed\n", 2;
  // The old pair is the calibrated model itself, the new one its solution: their files
  // differ, but a mixed pair would still open.
  if (!Run(save)) return std::cerr << "solve failed\n", 2;
  const std::string newModel = ReadBytes(out), newData = ReadBytes(outData);
  if (!Run({batch, "example-model", "--shape", "large", "-o", out})) return std::cerr << "example-model failed\n", 2;
  const std::string oldModel = ReadBytes(out), oldData = ReadBytes(outData);
  if (oldModel == newModel || oldData == newData) return std::cerr << "the two saves give the same files\n", 2;

  // How long a save takes from its first temporary file to the rename of the model file
  // (the second rename): kills are spread over that time and a little beyond.
  long window = 0;
  for (int k = 0; k < 5; ++k) {
    struct stat before {};
    ::stat(out.c_str(), &before);
    const pid_t pid = Start(save);
    while (TemporaryFiles(folder) == 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {}
    const auto seen = std::chrono::steady_clock::now();
    struct stat now {};
    while (::stat(out.c_str(), &now) == 0 && now.st_ino == before.st_ino && ::waitpid(pid, nullptr, WNOHANG) == 0) {}
    window = std::max<long>(window, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - seen).count());
    ::waitpid(pid, nullptr, 0);
    WriteBytes(out, oldModel);
    WriteBytes(outData, oldData);
  }
  window = window * 13 / 10;

  std::mt19937 random(20260);
  int oldPairs = 0, newPairs = 0, mixed = 0, corrupt = 0, finished = 0, maxLeftover = 0;
  for (int t = 0; t < trials; ++t) {
    const pid_t pid = Start(save);
    while (TemporaryFiles(folder) == 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {}
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned long>(window + 1)));
    const bool killed = ::kill(pid, SIGKILL) == 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!killed || !WIFSIGNALED(status)) ++finished;
    maxLeftover = std::max(maxLeftover, TemporaryFiles(folder));

    const std::string model = ReadBytes(out), data = ReadBytes(outData);
    const int modelKind = model == oldModel ? 0 : model == newModel ? 1 : -1;
    const int dataKind = data == oldData ? 0 : data == newData ? 1 : -1;
    if (modelKind < 0 || dataKind < 0) ++corrupt;
    else if (modelKind != dataKind) ++mixed;
    else if (modelKind == 0) ++oldPairs;
    else ++newPairs;
    WriteBytes(out, oldModel);
    WriteBytes(outData, oldData);
  }
  const bool cleanSave = Run(save);
  const int leftover = TemporaryFiles(folder);

  std::cout << trials << " kills (save window about " << window << " us): " << oldPairs << " old pairs, " << newPairs
            << " new pairs, " << mixed << " mixed pairs, " << corrupt << " corrupt; " << finished
            << " saves finished before the kill; at most " << maxLeftover
            << " temporary files left by a kill, " << leftover << " after a final save"
            << (cleanSave ? "" : " (which failed)") << ".\n";
  return corrupt == 0 && mixed <= 1 && leftover == 0 && cleanSave ? 0 : 1;
}
