/*
 * Runs the batch tool through the shell with standard output and error redirected into two files
 * in `folder`, then reads both files back and decodes the exit status into a `BatchRun`.
 */
#include "support/batch_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace parvane::testing {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

BatchRun RunBatch(const TempFolder& folder, const std::string& arguments) {
  const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
  const std::string command =
      std::string(PARVANE_BATCH_PATH) + " " + arguments + " > " + Quoted(out) + " 2> " + Quoted(err);
  const int raw = std::system(command.c_str());
  BatchRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(out);
  run.err = ReadFileBytes(err);
  return run;
}

}  // namespace parvane::testing
