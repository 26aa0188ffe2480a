/*
 * Runs LibreOffice through the shell to convert files to CSV, and parses the CSV it writes.
 * ConvertToCsv builds one command line whose profile, output folder and log all sit inside the
 * given TempFolder, and shows the log when the command fails. ReadCsv turns the text into rows of
 * fields.
 */
#include "support/libreoffice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace parvane::testing {

bool HaveLibreOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

void ConvertToCsv(const TempFolder& folder, const std::vector<std::string>& files, const std::string& importOptions) {
  // folder.Path() ends with '/', so "profile" and "out" become subfolders of the temporary folder.
  std::string command = "timeout 180 soffice -env:UserInstallation=file://" + folder.Path() + "profile --headless";
  if (!importOptions.empty()) command += " --infilter='" + importOptions + "'";
  // UTF-8, and cells as stored rather than as shown in the columns' widths and formats.
  command += " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false' --outdir '" +
             folder.Path() + "out'";
  for (const std::string& f : files) command += " '" + f + "'";
  command += " >'" + folder.Path() + "soffice.log' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(folder / "soffice.log");
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF, a lone CR and a lone LF each end one record; a line break inside quotes stays in
      // the field.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
    } else {
      field += c;
    }
  }
  // Text ending with a line break leaves an empty last record, dropped here; empty text gives no
  // rows.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace parvane::testing
