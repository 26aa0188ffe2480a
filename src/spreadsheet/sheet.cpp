#include "spreadsheet/sheet.h"

#include <algorithm>

#include "common/numbers.h"

namespace parvane {

Sheet::Sheet(Session& session, int index, SheetDialogs dialogs, RecentFileList* recent)
    : session_(session),
      index_(index),
      dialogs_(std::move(dialogs)),
      recent_(recent),
      data_{Grid(kNewSheetRows + 1, kNewSheetCols + 1, 0, 0), ""},
      caption_(kSheetCaption + Str(index)) {
  LayOutColumns();
  data_.cells.SetCurrent({1, 1});
}

std::string Sheet::StatusText() const { return "Matrix size:" + Str(R()) + " x" + Str(C()); }

int Sheet::HeaderColumnWidth() const {
  return static_cast<int>(std::to_string(R()).size()) * kTwipsPerCharacter;
}

int Sheet::MaxRows() const { return session_.workspace.SpreadsheetMaxRows - 2; }
int Sheet::MaxCols() const { return session_.workspace.SpreadsheetMaxCols - 2; }

void Sheet::Activate() {
  data_.cells.SetCurrent({std::min(1, R()), std::min(1, C())});
  editText_ = ValueText(data_.cells.Current().row, data_.cells.Current().col);
  data_.cells.freshEntry = true;
}

bool Sheet::SaveChangesFirst(const std::string& question, const char* title) {
  if (!record_.changed) return true;
  const MessageAnswer answer =
      session_.ui.Show(question + kCRCR + kSaveQuestion, title, MessageIcon::Question, MessageButtons::YesNoCancel);
  if (answer == MessageAnswer::Cancel) return false;
  return answer != MessageAnswer::Yes || Save();
}

bool Sheet::OpenFile(const std::string& path) {
  if (path.empty()) return false;
  // Opening over unsaved changes would lose them without a word.
  if (!SaveChangesFirst("The file has changed.", kConfirmActionTitle)) return false;
  SheetData read;
  // A file that cannot be read leaves the sheet, its record and its undo states as they were.
  if (!ReadSheetFile(session_, path, read)) return false;
  editText_.clear();
  data_ = std::move(read);
  data_.cells.SetNumberPattern(displayFormat_);
  undo_.clear();
  redo_.clear();
  record_ = SheetRecord{path, false, false, false, false};
  caption_ = path;
  if (recent_) recent_->AddRecentFile(path);
  if (!rowsFrozen_ && R() >= 1) rowsFrozen_ = true;
  colsFrozen_ = true;
  // Numbers read to the last digit are hard to read: until the analyst picks a format, a
  // decimal one fitted to the file is shown (the cells keep every digit).
  if (formatChosen_)
    LayOutColumns();
  else
    ChooseReadableFormat();
  data_.cells.SetCurrent({std::min(1, R()), std::min(1, C())});
  editText_ = ValueText(data_.cells.Current().row, data_.cells.Current().col);
  data_.cells.freshEntry = true;
  return true;
}

void Sheet::ShowTable(Grid table, const std::string& caption) {
  Reshape(std::move(table));
  data_.description = caption;
  record_ = SheetRecord{};
  caption_ = caption;
  rowsFrozen_ = colsFrozen_ = true;
  if (formatChosen_)
    ShowNumbersInFormat();
  else
    ChooseReadableFormat();
  data_.cells.SetCurrent({std::min(1, R()), std::min(1, C())});
  editText_ = ValueText(data_.cells.Current().row, data_.cells.Current().col);
  data_.cells.freshEntry = true;
}

void Sheet::ChooseSaveRange() {
  const GridSelection& s = data_.cells.Selection();
  const bool several = s.top != s.bottom || s.left != s.right;
  const bool selected = several && (!dialogs_.saveSelectedRange || dialogs_.saveSelectedRange());
  saveRange_ = selected ? SheetSaveRange::Rectangle(data_.cells, s) : SheetSaveRange::Whole(data_.cells);
  record_.rangeChosen = selected;
}

bool Sheet::Write(const std::string& path) {
  SheetWriteOptions options;
  options.numberFormat = numberFormat_;
  options.describe = dialogs_.describe;
  options.recovery = dialogs_.recovery;
  options.digitWidthTwips = dialogs_.digitWidthTwips;
  session_.workspace.GridFileName = path;
  return WriteSheetFile(session_, path, data_, saveRange_, options);
}

bool Sheet::Save() {
  ChooseSaveRange();
  // A sheet opened from a layout that is only read (.PRN, .SQR, .AGG) is saved under a new
  // name, as an untitled one is.
  if (record_.untitled || record_.rangeChosen || !SheetWritable(SheetFormatOf(record_.fileName)))
    return SaveUnderChosenName();
  if (!Write(record_.fileName)) return false;
  record_.changed = false;
  return true;
}

bool Sheet::SaveAs() {
  ChooseSaveRange();
  return SaveUnderChosenName();
}

bool Sheet::SaveUnderChosenName() {
  if (!dialogs_.saveFileName) return false;
  const std::optional<std::string> name = dialogs_.saveFileName(record_.fileName);
  if (!name || name->empty()) return false;
  if (!Valid_FileName(*name)) {
    session_.ui.Show(kInvalidDatNameMessage, "", MessageIcon::None);
    return false;
  }
  // The record takes the new name only once the file is there.
  if (!Write(*name)) return false;
  // A save by range is a copy of part of the sheet: the sheet itself is still unsaved.
  if (!record_.rangeChosen) {
    record_.fileName = *name;
    caption_ = *name;
    record_.untitled = false;
    record_.changed = false;
  }
  // The recent-file items open files; a format the sheet only writes would fail there.
  if (recent_ && SheetReadable(SheetFormatOf(*name))) recent_->AddRecentFile(*name);
  return true;
}

bool Sheet::Erase() {
  if (!SaveChangesFirst("The file has changed.", kConfirmActionTitle)) return false;
  Grid empty(data_.cells.Rows(), data_.cells.Cols(), 0, 0);
  for (int c = 0; c < empty.Cols(); ++c) empty.SetColumnWidth(c, data_.cells.ColumnWidth(c));
  Reshape(std::move(empty));
  data_.description.clear();
  record_ = SheetRecord{};
  caption_ = kSheetCaption + Str(index_);
  editText_.clear();
  return true;
}

bool Sheet::Close(bool exiting) {
  const char* title = exiting ? kExitConfirmTitle : kCloseConfirmTitle;
  if (!SaveChangesFirst("\"" + caption_ + "\" has changed.", title)) return false;
  record_.closed = true;
  return true;
}

std::size_t Sheet::LongestRowName() const {
  if (!colsFrozen_) return 0;
  std::size_t longest = 0;
  for (int r = 1; r < data_.cells.Rows(); ++r) longest = std::max(longest, data_.cells.Text(r, 0).size());
  return longest;
}

void Sheet::LayOutColumns() {
  const std::string sample = displayFormat_.empty() ? kUnformattedWidthSample : displayFormat_;
  const int width = static_cast<int>(sample.size()) * kTwipsPerCharacter + 32;
  for (int c = 0; c < data_.cells.Cols(); ++c) {
    // A narrow format must not cut the column's heading, nor the stub its row names (up to
    // a readable length).
    const std::size_t heading = c == 0 ? LongestRowName() : rowsFrozen_ ? data_.cells.Text(0, c).size() : 0;
    const int headingWidth = static_cast<int>(std::min(heading, kWidestHeadingChars)) * kTwipsPerCharacter + 32;
    data_.cells.SetColumnWidth(c, std::max(width, headingWidth));
    data_.cells.SetAlignment(c, TextAlign::Right);
  }
}


}  // namespace parvane
