/*
 * Puts the tables of the batch commands out. Chosen takes the form from --format, else from the
 * output's extension, else aligned text. CheckGridOutput refuses combinations that cannot be
 * written, and PutTables then prints to standard output or saves files. Spreadsheet forms reach
 * standard output through a scratch file that the grid writers fill. A save is checked against the
 * command's inputs, uncomputable figures and earlier problems before FileSetWriter writes every
 * page together.
 */
#include "app/batch/grid_printing.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "app/batch/commands.h"
#include "common/file_set_writer.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/text_table.h"
#include "results/grid_files.h"
#include "results/grid_output.h"
#include "results/results_tables.h"

namespace parvane::batch {

namespace {

/// The format a name asks for in --format (text for the aligned tables).
enum class Form { Text, Txt, Dif, Wk1, Csv, Unknown };

Form FormOf(const std::string& name) {
  if (name == "text") return Form::Text;
  if (name == "txt") return Form::Txt;
  if (name == "dif") return Form::Dif;
  if (name == "wk1") return Form::Wk1;
  if (name == "csv") return Form::Csv;
  return Form::Unknown;
}

// GridFileFormat::None becomes Unknown, which CheckGridOutput refuses.
Form FormOf(GridFileFormat format) {
  switch (format) {
    case GridFileFormat::Txt: return Form::Txt;
    case GridFileFormat::Dif: return Form::Dif;
    case GridFileFormat::Wk1: return Form::Wk1;
    case GridFileFormat::Csv: return Form::Csv;
    case GridFileFormat::None: break;
  }
  return Form::Unknown;
}

// An explicit --format wins over the output's extension, and a mismatch between them is refused
// later; with neither given, the form is aligned text.
Form Chosen(const GridOutputOptions& o) {
  if (!o.format.empty()) return FormOf(o.format);
  return o.output.empty() ? Form::Text : FormOf(GridFormatOf(o.output));
}

/// FILE with "_" and the suffix before its extension.
std::string OutputName(const std::string& output, const std::string& suffix) {
  // The extension counts only when its dot comes after the last slash: "out/t.csv" with suffix "2"
  // gives "out/t_2.csv", while "a.b/t" has its only dot in a folder name and gives "a.b/t_2".
  const std::size_t dot = output.rfind('.');
  const std::size_t slash = output.find_last_of('/');
  const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? output.size() : dot;
  return output.substr(0, at) + "_" + suffix + output.substr(at);
}

std::string AlignedText(const std::vector<NamedGrid>& grids) {
  std::string text;
  for (const NamedGrid& g : grids) {
    text += g.caption + '\n';
    for (const std::string& line : TextTableLines(PrintedGridTable(g.grid))) text += line + '\n';
    text += '\n';
  }
  return text;
}

/// The file form of a grid, written through a scratch file the writers can name.
std::string FileForm(const Grid& grid, Form form) {
  namespace fs = std::filesystem;
  // The scratch name carries the process id, so batch runs at the same time use different files;
  // it is removed afterwards, with errors ignored.
  const fs::path scratch = fs::temp_directory_path() / ("parvane-grid-" + std::to_string(::getpid()) + ".tmp");
  switch (form) {
    case Form::Txt: WriteTxtFile(grid, scratch.string()); break;
    case Form::Dif: WriteDifFile(grid, scratch.string()); break;
    // Csv lands here; Wk1 never reaches this on standard output, as CheckGridOutput refuses it
    // without a file.
    default: WriteCsvFile(grid, scratch.string()); break;
  }
  std::string bytes;
  // Every line read back is ended with CRLF.
  for (const std::string& line : ReadTextLines(scratch.string())) bytes += line + "\r\n";
  std::error_code ignored;
  fs::remove(scratch, ignored);
  return bytes;
}

}  // namespace

void AddGridOutputOptions(CLI::App& command, GridOutputOptions& options, const std::string& pagesHelp) {
  command.add_option("--format", options.format,
                     "text (aligned tables, the default on standard output), txt, dif, wk1 or csv; with -o the "
                     "default is the format of FILE's extension");
  command.add_option("-o,--output", options.output, pagesHelp)->check(kFileName);
}

bool CheckGridOutput(Session& session, std::string_view title, const GridOutputOptions& o) {
  const auto refuse = [&](const std::string& text) {
    session.ui.Show(text, title, MessageIcon::Warning);
    return false;
  };
  const Form form = Chosen(o);
  if (form == Form::Unknown) {
    if (!o.format.empty()) return refuse("--format must be text, txt, dif, wk1 or csv, not \"" + o.format + "\".");
    return refuse(o.output + " does not end in .txt, .dif, .wk1 or .csv; give --format text for aligned tables.");
  }
  if (form == Form::Wk1 && o.output.empty()) return refuse("--format wk1 needs an output file (-o FILE).");
  // With an output file, its extension must give the same form that --format asked for; text into
  // a file is accepted whatever the extension.
  if (form != Form::Text && !o.output.empty() && FormOf(GridFormatOf(o.output)) != form)
    return refuse(o.output + " does not end in ." + o.format + ", the format asked for.");
  return true;
}

namespace {

/// Every file a save of the grids writes: one per grid (FILE_suffix.ext when there are
/// several), each worksheet in as many parts as its columns need.
std::vector<std::string> FilesWritten(const std::vector<NamedGrid>& grids, const GridOutputOptions& o, Form form) {
  if (form == Form::Text) return {o.output};
  std::vector<std::string> files;
  for (const NamedGrid& g : grids) {
    // Several grids each get FILE_suffix.ext, and a WK1 worksheet may split into parts, all listed
    // so each is checked against the inputs.
    const std::string name = grids.size() > 1 ? OutputName(o.output, g.suffix) : o.output;
    if (form != Form::Wk1) {
      files.push_back(name);
      continue;
    }
    for (const std::string& part : Wk1FileNames(g.grid, name)) files.push_back(part);
  }
  return files;
}

GridFileFormat FileFormat(Form form) {
  switch (form) {
    case Form::Txt: return GridFileFormat::Txt;
    case Form::Dif: return GridFileFormat::Dif;
    case Form::Wk1: return GridFileFormat::Wk1;
    default: return GridFileFormat::Csv;
  }
}

/// The grids into their files as one unit: every page on disk before any replaces its
/// target, so a failure leaves no page of the save.
void WriteGridFiles(const std::vector<NamedGrid>& grids, const GridOutputOptions& o, Form form) {
  FileSetWriter files;
  if (form == Form::Text) {
    files.Add(o.output).Bytes(AlignedText(grids));
  } else {
    Wk1Options wk1;
    wk1.keepEveryColumn = true;
    // The names match those FilesWritten built, so the files checked against the inputs are the
    // files written.
    for (const NamedGrid& g : grids)
      AddGridFiles(files, g.grid, FileFormat(form), grids.size() > 1 ? OutputName(o.output, g.suffix) : o.output, wk1);
  }
  // Nothing replaces its target until Commit; a FileError thrown here is reported by PutTables.
  files.Commit();
}

}  // namespace

int PutTables(Session& session, std::string_view title, const std::vector<NamedGrid>& grids,
              const GridOutputOptions& o, const std::vector<CommandInput>& inputs, const std::string& what,
              int problems) {
  if (!CheckGridOutput(session, title, o)) return 1;
  const Form form = Chosen(o);
  // On standard output the tables print even when figures cannot be computed; the status is then
  // 1, as it is when problems were shown.
  if (o.output.empty()) {
    if (form == Form::Text) {
      std::cout << AlignedText(grids) << std::flush;
    } else {
      for (std::size_t k = 0; k < grids.size(); ++k) std::cout << (k > 0 ? "\r\n" : "") << FileForm(grids[k].grid, form);
      std::cout << std::flush;
    }
    return ReportNotComputed(session, title, grids, what) && problems == 0 ? 0 : 1;
  }
  // A failed command leaves no file: figures that cannot be computed, or a warning on the
  // way, stop the save.
  if (OutputReplacesInput(session, title, FilesWritten(grids, o, form), inputs)) return 1;
  // All refusals come before any write: a name clash first, then uncomputable figures, then the
  // problems counted while the grids were made.
  if (!ReportNotComputed(session, title, grids, what)) return 1;
  if (problems > 0) {
    session.ui.Show(o.output + " is not written: the tables of " + what + " were made with the errors shown.",
                    title, MessageIcon::Warning);
    return 1;
  }
  try {
    WriteGridFiles(grids, o, form);
  } catch (const FileError& e) {
    session.ui.Show(o.output + kCR + e.what(), "File Error", MessageIcon::Warning);
    return 1;
  }
  return 0;
}

// Sums NotComputedCells over every grid; 3 in one grid and 2 in another give a single warning
// naming 5 figures.
bool ReportNotComputed(Session& session, std::string_view title, const std::vector<NamedGrid>& grids,
                       const std::string& what) {
  int count = 0;
  for (const NamedGrid& g : grids) count += NotComputedCells(g.grid);
  if (count == 0) return true;
  session.ui.Show(std::to_string(count) + " figures of " + what + " cannot be computed; they show \"" + kNotComputedMark + "\".",
                  title, MessageIcon::Warning);
  return false;
}

// "all" gives 0 .. count - 1. Otherwise the whole text must be one number in range. With count 13,
// "3" gives {3}. "3x" is refused because std::stoi stops after 3, so used is 1. "13" is refused as
// out of range, and text that is no number leaves page at -1.
std::vector<int> PagesAsked(Session& session, const std::string& asked, int count) {
  std::vector<int> pages;
  if (asked == "all") {
    for (int p = 0; p < count; ++p) pages.push_back(p);
    return pages;
  }
  std::size_t used = 0;
  int page = -1;
  try {
    page = std::stoi(asked, &used);
  } catch (const std::exception&) {
  }
  if (used != asked.size() || page < 0 || page >= count) {
    session.ui.Show("--page must be a page number from 0 to " + std::to_string(count - 1) + " or \"all\", not \"" +
                        asked + "\".",
                    "", MessageIcon::Warning);
    return {};
  }
  return {page};
}

}  // namespace parvane::batch
