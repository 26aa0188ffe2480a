/*
 * Builds the shell scripts that run a sweep as a Slurm job array followed by its report, and makes
 * them executable. ThisProgram points each job at this same binary, ShellWord quotes every path,
 * and WriteSlurmScripts assembles the three texts. The scripts are committed through one
 * FileSetWriter before their modes are set.
 */
#include "app/batch/sweep_slurm.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/batch/output_checks.h"
#include "common/file_set_writer.h"
#include "common/texts.h"

namespace parvane::batch {

namespace {

/// This program's own path, so that the jobs run the same build.
std::string ThisProgram() {
  std::error_code error;
  // /proc/self/exe exists on Linux. If reading it fails, the bare program name is left for the
  // job's PATH to resolve.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("parvane-batch") : self.string();
}

void Put(SafeFileWriter& out, const std::string& text) { out.Bytes(text); }

}  // namespace

std::string ShellWord(const std::string& text) {
  std::string word = "'";
  // For example, a'b becomes 'a'\''b': the quote ends the word, an escaped quote follows, and a
  // new quoted word opens.
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

bool WriteSlurmScripts(Session& session, const std::string& sweep, const std::string& rows, const std::string& folder,
                       int shards) {
  const std::string dir = AbsolutePath(folder);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    session.ui.Show(dir + kCR + error.message(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  const std::string program = ShellWord(ThisProgram()), n = std::to_string(shards);
  // The task id sits in double quotes between two single-quoted pieces, so the shell expands it.
  // Task 3 writes DIR/rows_3.csv.
  const std::string shardRows = ShellWord(dir + "/rows_") + "\"$SLURM_ARRAY_TASK_ID\"" + ShellWord(".csv");
  std::string parts;
  // Lists rows_1.csv through rows_N.csv, the same files the array tasks write, for the report job
  // to merge.
  for (int k = 1; k <= shards; ++k) parts += " " + ShellWord(dir + "/rows_" + std::to_string(k) + ".csv");
  // Each task runs one shard with --jobs 1, matching the single CPU each task requests.
  const std::string array = "#!/bin/sh\n#SBATCH --job-name=parvane-sweep\n#SBATCH --array=1-" + n +
                            "\n#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n#SBATCH --output=" + dir +
                            "/shard_%a.log\n# One shard of the sweep; run again, it resumes.\nexec " + program + " sweep " +
                            ShellWord(AbsolutePath(sweep)) + " -o " + shardRows +
                            " --jobs 1 --shard \"$SLURM_ARRAY_TASK_ID\"/" + n + "\n";
  const std::string report = "#!/bin/sh\n#SBATCH --job-name=parvane-sweep-report\n#SBATCH --ntasks=1\n#SBATCH --output=" +
                             dir + "/report.log\n# The shards merged, every draw checked, and the summary.\nexec " + program +
                             " sweep-report" + parts + " -o " + ShellWord(dir + "/report.csv") + " --rows " +
                             ShellWord(AbsolutePath(rows)) + "\n";
  // ${array%%;*} strips anything from the first ';' onward in sbatch's --parsable output. afterok
  // holds the report until every array task has succeeded, and set -e stops the script if a
  // submission fails.
  const std::string submit = "#!/bin/sh\n# Submits the sweep's job array and, once every task has ended well, its report.\n"
                             "set -e\ncd " + ShellWord(dir) +
                             "\narray=$(sbatch --parsable array.sbatch)\n"
                             "report=$(sbatch --parsable --dependency=afterok:\"${array%%;*}\" report.sbatch)\n"
                             "echo \"array job ${array%%;*}, report job ${report%%;*}\"\n";
  try {
    FileSetWriter files;
    Put(files.Add(dir + "/array.sbatch"), array);
    Put(files.Add(dir + "/report.sbatch"), report);
    Put(files.Add(dir + "/submit.sh"), submit);
    files.Commit();
  } catch (const FileError& e) {
    session.ui.Show(e.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  // Mode 0755 lets submit.sh and the batch files be run directly. The modes are set only after the
  // files have been committed.
  for (const char* name : {"/array.sbatch", "/report.sbatch", "/submit.sh"})
    ::chmod((dir + name).c_str(), 0755);
  return true;
}

}  // namespace parvane::batch
