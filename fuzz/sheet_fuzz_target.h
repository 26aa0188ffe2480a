#pragma once
// One fuzz target per sheet reader: the input is read as a sheet file with the given name
// (the name chooses the layout), the sheet must stay within its size limit, and a sheet
// read is written back in the same layout where there is a writer, to exercise the writers
// on whatever a reader lets through (a write may refuse, e.g. a line too long).

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/sheet_files.h"

namespace parvane::fuzz {

inline int FuzzSheetReader(const char* inputName, const char* outputName, const std::uint8_t* data,
                           std::size_t size) {
  const std::string path = WriteInput(inputName, data, size);
  NullUi ui;
  Session session(ui);
  SheetData sheet;
  const bool read = ReadSheetFile(session, path, sheet);
  Require(static_cast<long long>(sheet.cells.Rows()) * sheet.cells.Cols() <= kMaxSheetCells,
          "a sheet read is larger than a sheet may be");
  if (read && outputName) WriteSheetFile(session, Folder() + outputName, sheet, SheetSaveRange::Whole(sheet.cells));
  return 0;
}

}  // namespace parvane::fuzz
