#include "model/benchmark_files.h"

#include <array>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "common/file_lookup.h"
#include "common/text_file.h"
#include "common/texts.h"

namespace parvane {

namespace {

constexpr int kMaxCount = 32767;

/// Shows "Reading ..." or "Writing ..." while a file is open and puts the caption back
/// afterwards. The pointer is left alone: callers run several files under one hourglass.
class CaptionScope {
 public:
  CaptionScope(Ui& ui, const std::string& caption) : ui_(ui), previous_(ui.Caption()) {
    ui_.SetCaption(caption);
  }
  ~CaptionScope() { ui_.SetCaption(previous_); }
  CaptionScope(const CaptionScope&) = delete;
  CaptionScope& operator=(const CaptionScope&) = delete;

 private:
  Ui& ui_;
  std::string previous_;
};

/// The file to open for `path`: the one whose name matches without regard to case, or the
/// path itself when there is none, so that the error names what was asked for.
std::string ExistingOrAsked(const std::string& path) { return FindPathNoCase(path).value_or(path); }

void Report(Ui& ui, const std::string& path, const std::string& error, std::string_view title) {
  ui.Show(path + kCR + error, title, MessageIcon::Warning);
}

/// A line break inside a text line would shift every line after it, so it becomes a blank.
std::string OneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

void CheckWriteCount(int count, int upper, const char* what) {
  if (count < 0 || count > kMaxCount)
    throw FileError("The number of " + std::string(what) + " (" + std::to_string(count) +
                    ") is out of range (0 to 32767).");
  if (count > 0 && count > upper)
    throw FileError("Only " + std::to_string(upper < 0 ? 0 : upper) + " " + what +
                    " are there to write, not " + std::to_string(count) + ".");
}

/// Runs a write under "Writing <path>" and reports a failure under `title`.
template <typename Body>
bool WriteFile(Session& session, const std::string& path, std::string_view title, Body body) {
  const std::string target = ExistingOrAsked(path);
  try {
    CaptionScope caption(session.ui, "Writing " + target);
    SafeFileWriter out(target);
    body(out);
    out.Commit();
  } catch (const FileError& e) {
    Report(session.ui, target, e.what(), title);
    return false;
  } catch (const std::bad_alloc&) {
    Report(session.ui, target, kMemoryMessage, title);
    return false;
  }
  return true;
}

/// Runs a read under "Reading <path>" and reports a failure under `title`.
template <typename Body>
bool ReadFile(Session& session, const std::string& path, const char* title, Body body) {
  const std::string source = ExistingOrAsked(path);
  try {
    CaptionScope caption(session.ui, "Reading " + source);
    body(source);
  } catch (const FileError& e) {
    Report(session.ui, source, e.what(), title);
    return false;
  } catch (const std::bad_alloc&) {
    Report(session.ui, source, kMemoryMessage, title);
    return false;
  }
  return true;
}

}  // namespace

bool ReadDataMatrix(Session& session, const std::string& path, int& rows, int& cols, Matrix& matrix,
                    std::string* description) {
  return ReadFile(session, path, kMatrixReadTitle, [&](const std::string& source) {
    ValueReader in(source, ValueReader::Separators::CommasAndBlanks);
    std::string describedAs = in.Line();
    const int r = in.Count(0, kMaxCount, "the number of rows");
    const int c = in.Count(0, kMaxCount, "the number of columns");
    // The values are collected before the table is made, so that counts a short file cannot
    // back up never allocate a huge table.
    std::vector<double> values;
    const long long total = static_cast<long long>(r) * c;
    for (long long k = 0; k < total; ++k) values.push_back(in.Number());
    Matrix read(r, c);
    std::size_t next = 0;
    for (int i = 1; i <= r; ++i)
      for (int j = 1; j <= c; ++j) read(i, j) = values[next++];
    rows = r;
    cols = c;
    matrix = std::move(read);
    if (description) *description = std::move(describedAs);
  });
}

void PutDataMatrix(SafeFileWriter& out, const std::string& description, int rows, int cols, const Matrix& matrix) {
  CheckWriteCount(rows, matrix.UpperRow(), "rows");
  CheckWriteCount(cols, matrix.UpperCol(), "columns");
  out.Line(OneLine(description));
  out.Line(std::to_string(rows) + "," + std::to_string(cols));
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) out.Value(matrix(i, j));
}

bool WriteDataMatrix(Session& session, const std::string& path, const std::string& description, int rows,
                     int cols, const Matrix& matrix) {
  return WriteFile(session, path, kFileSaveTitle, [&](SafeFileWriter& out) {
    PutDataMatrix(out, description, rows, cols, matrix);
  });
}

bool ReadHeadingFile(Session& session, const std::string& path, int& count, NameList& names,
                     std::string* description) {
  return ReadFile(session, path, kListReadTitle, [&](const std::string& source) {
    ValueReader in(source);
    std::string describedAs = in.Line();
    const int n = in.Count(0, kMaxCount, "the number of names");
    NameList read(n);
    // A name is the whole line: blanks and commas belong to it.
    for (int k = 1; k <= n; ++k) read(k) = in.Line();
    count = n;
    names = std::move(read);
    if (description) *description = std::move(describedAs);
  });
}

bool ReadSchemeFile(Session& session, const std::string& path, int& count, IntVector& scheme) {
  return ReadFile(session, path, kListReadTitle, [&](const std::string& source) {
    ValueReader in(source);
    const int n = in.Count(0, kMaxCount, "the number of entries");
    IntVector read(n);
    for (int k = 1; k <= n; ++k) read(k) = in.Integer();
    count = n;
    scheme = std::move(read);
  });
}

bool WriteSchemeFile(Session& session, const std::string& fileName, int count,
                     const IntVector& scheme) {
  const auto body = [&](SafeFileWriter& out) {
    CheckWriteCount(count, scheme.Upper(), "entries");
    out.Value(count);
    for (int k = 1; k <= count; ++k) out.Value(scheme(k));
  };
  return WriteFile(session, session.workspace.DataFolder + fileName, kFileSaveTitle, body);
}

bool ReadTaxSystemCode(Session& session) {
  std::string& code = session.model.TaxSystemCode;
  try {
    // Only the first line is read: whatever follows it is not looked at.
    ValueReader in(ExistingOrAsked(session.workspace.DataFolder + "INDIRECT.TAX"));
    if (in.HasLine()) {
      const std::string line = in.Line();
      // The first item of the line: up to a comma, without surrounding blanks or quotes.
      std::string item = line.substr(0, line.find(','));
      const std::size_t first = item.find_first_not_of(" \t");
      item = first == std::string::npos
                 ? std::string()
                 : item.substr(first, item.find_last_not_of(" \t") - first + 1);
      if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        item = item.substr(1, item.size() - 2);
      code = item;
    }
  } catch (const FileError&) {
    // Callers decide what a missing code means; the previous code stays.
  }
  return code.size() == 18;
}

HeadingFiles HeadingFilesFor(const std::string& dataFileName) {
  struct Entry {
    const char* data;
    const char* columns;
    const char* rows;
  };
  static constexpr std::array<Entry, 17> kTable{{
      {"MAKE.DAT", "COMMODTY.HDG", "INDUSTRY.HDG"},
      {"USE.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"USETAXF.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"USETAXS.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"FD.DAT", "FINALCAT.HDG", "COMMODTY.HDG"},
      {"FDTAXF.DAT", "FINALCAT.HDG", "COMMODTY.HDG"},
      {"FDTAXS.DAT", "FINALCAT.HDG", "COMMODTY.HDG"},
      {"PCE.DAT", "PCECAT.HDG", "COMMODTY.HDG"},
      {"PCETAXF.DAT", "PCECAT.HDG", "COMMODTY.HDG"},
      {"PCETAXS.DAT", "PCECAT.HDG", "COMMODTY.HDG"},
      {"CFT.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"CFTTAXF.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"CFTTAXS.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"MARGINS.DAT", "MARGCAT.HDG", "COMMODTY.HDG"},
      {"TAXES.DAT", "INDUSTRY.HDG", "TAXCAT.HDG"},
      {"FAMEX.DAT", "HHCAT.HDG", "PCECAT.HDG"},
      {"ENDOW.DAT", "HHCAT.HDG", "ENDOWCAT.HDG"},
  }};
  // A full path names the same data file as its last component.
  const std::size_t slash = dataFileName.find_last_of("/\\");
  const std::string name =
      ToUpperAscii(slash == std::string::npos ? dataFileName : dataFileName.substr(slash + 1));
  for (const Entry& entry : kTable)
    if (name == entry.data) return {entry.columns, entry.rows};
  return {};
}

bool CheckRequiredFiles(Session& session, std::string_view title) {
  static constexpr std::array<const char*, 17> kRequired{
      "MAKE.DAT",     "USE.DAT",      "FD.DAT",       "PCE.DAT",      "CFT.DAT",
      "TAXES.DAT",    "MARGINS.DAT",  "ENDOW.DAT",    "FAMEX.DAT",    "COMMODTY.HDG",
      "INDUSTRY.HDG", "FINALCAT.HDG", "PCECAT.HDG",   "ENDOWCAT.HDG", "HHCAT.HDG",
      "MARGCAT.HDG",  "TAXCAT.HDG"};
  const std::string& folder = session.workspace.DataFolder;
  std::string message = std::string("Cannot find file(s): ") + kCR;
  bool missing = false;
  for (const char* name : kRequired) {
    const auto found = FindFileNoCase(folder, name);
    if (found && std::ifstream(*found, std::ios::binary).is_open()) continue;
    message += folder + name + kCR;
    missing = true;
  }
  if (!missing) return true;
  session.ui.Show(message, title, MessageIcon::Warning);
  return false;
}

bool WriteNamesFile(Session& session, std::string_view title, const std::string& fileName, int count,
                    const NameList& names) {
  const auto body = [&](SafeFileWriter& out) {
    CheckWriteCount(count, names.Upper(), "names");
    out.Line("");
    out.Value(count);
    for (int k = 1; k <= count; ++k) out.Line(OneLine(names(k)));
  };
  return WriteFile(session, session.workspace.ScratchFolder + fileName, title, body);
}

}  // namespace parvane
