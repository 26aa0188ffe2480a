#pragma once
// The scripts that run a sweep as a Slurm job array: one array task per shard, then the
// merge and report as a job that waits for the array.

#include <string>

#include "model/session.h"

namespace parvane::batch {

/// Writes DIR/array.sbatch (task K runs shard K of `shards` into DIR/rows_K.csv),
/// DIR/report.sbatch (merges the shards into `rows` and writes DIR/report.csv with its
/// XLSX) and DIR/submit.sh (submits both, the report after the array has ended well, and
/// prints the job ids), as one unit. Every path is absolute and quoted for the shell.
/// False after a message.
bool WriteSlurmScripts(Session& session, const std::string& sweep, const std::string& rows, const std::string& folder,
                       int shards);

/// `text` as one word of a POSIX shell: in single quotes, a quote inside as '\''.
std::string ShellWord(const std::string& text);

}  // namespace parvane::batch
