#pragma once
// How the batch commands that show tables (results, compare, compare-dynamic) put their
// grids out: printed as aligned text, or written in a spreadsheet form to standard output
// or to files.

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "app/batch/output_checks.h"
#include "model/session.h"

namespace parvane::batch {

/// A grid with the caption printed above it and the suffix its file gets when a command
/// saves several grids (FILE_suffix.ext).
struct NamedGrid {
  std::string caption;
  Grid grid;
  std::string suffix;
};

struct GridOutputOptions {
  std::string format;  ///< text, txt, dif, wk1, csv; empty: text, or the extension of output
  std::string output;  ///< empty: standard output
};

/// Adds --format and -o to a command; `pagesHelp` is -o's help, naming the files of a save
/// of several tables.
void AddGridOutputOptions(CLI::App& command, GridOutputOptions& options, const std::string& pagesHelp);

/// The format and output asked for make sense (a known format that agrees with the output's
/// extension; WK1 only into files); false after a message titled `title`.
bool CheckGridOutput(Session& session, std::string_view title, const GridOutputOptions& options);

/// Puts the grids out as asked and returns the exit status: as aligned text (each under
/// its caption) on standard output or into the output file; in a spreadsheet form on
/// standard output, or into the output file (one grid) or FILE_suffix.ext (several). Every
/// file of a save is checked against `inputs` (no file written may replace one) and written
/// as one unit. Figures that show kNotComputedMark fail the command (naming `what`), as do
/// `problems` warnings shown while the grids were made; to a file, nothing is written then.
/// Messages carry `title`, the command's.
int PutTables(Session& session, std::string_view title, const std::vector<NamedGrid>& grids,
              const GridOutputOptions& options, const std::vector<CommandInput>& inputs, const std::string& what,
              int problems);

/// The pages `asked` names: a number 0 .. count - 1, or "all" for every page; empty after a
/// message saying what --page may be.
std::vector<int> PagesAsked(Session& session, const std::string& asked, int count);

/// A message (titled `title`) and a failure when figures show kNotComputedMark; true when
/// none do.
bool ReportNotComputed(Session& session, std::string_view title, const std::vector<NamedGrid>& grids,
                       const std::string& what);

}  // namespace parvane::batch
