/*
 * Picks the message for a failed common dialog by its kind and shows it with an OK button and no
 * icon.
 */
#include "shell/dialog_errors.h"

namespace parvane {

void ReportDialogError(Ui& ui, int kind, int errorNumber, const std::string& fileName,
                       std::string_view title) {
  // A cancelled dialog is not an error, so nothing is shown.
  if (errorNumber == kDialogCancelCode) return;
  std::string text;
  switch (kind) {
    case kOpenFileDialog:
      text = fileName.empty() ? "Enter a file name." : "Can not open " + fileName;
      break;
    case kSaveFileDialog:
      text = fileName.empty() ? "Enter a file name." : "Can not save " + fileName;
      break;
    case kFontDialog:
      text = "Error in font selection.";
      break;
    case kPrinterDialog:
      text = "Error in printer selection.";
      break;
    // Any other kind, 3 included, shows nothing.
    default:
      return;
  }
  ui.Show(text, title, MessageIcon::None, MessageButtons::Ok);
}

}  // namespace parvane
