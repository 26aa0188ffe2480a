/*
 * Helpers shared by the sweep commands. ReadWholeFile gathers a file into one string in 64 KiB
 * reads, and RowsText rebuilds a rows file's text from its header and rows. SortRowsFile reads,
 * parses and rewrites a rows file through a SafeFileWriter, putting its rows in draw order.
 */
#include "app/batch/sweep_support.h"

#include "common/input_file.h"
#include "common/text_file.h"
#include "common/texts.h"

namespace parvane::batch {

bool ReadWholeFile(Session& session, const std::string& path, std::string& text) {
  try {
    InputFile in = InputFile::Open(path);
    text.clear();
    char buffer[1 << 16];
    // Reads until Read returns 0, appending each chunk to the text.
    for (std::size_t n; (n = in.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return true;
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
}

std::string RowsText(const sensitivity::RowsFile& rows) {
  std::string text = sensitivity::CsvLine(rows.header);
  for (const auto& [draw, cells] : rows.rows) text += sensitivity::CsvLine(cells);
  return text;
}

bool SortRowsFile(Session& session, const std::string& path, sensitivity::RowsFile& rows) {
  std::string text, error;
  if (!ReadWholeFile(session, path, text)) return false;
  // Passing no expected header accepts whatever header the file holds. The reordering comes from
  // writing the parsed rows back out through RowsText.
  if (!sensitivity::ParseRows(text, nullptr, rows, error)) {
    session.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  try {
    SafeFileWriter out(path);
    out.Bytes(RowsText(rows));
    out.Commit();
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace parvane::batch
