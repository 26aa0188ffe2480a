#pragma once
// The one reporter of failed file, font and printer dialogs.

#include <string>
#include <string_view>

#include "common/texts.h"
#include "common/ui.h"

namespace parvane {

/// Kinds of common dialog.
inline constexpr int kOpenFileDialog = 1;
inline constexpr int kSaveFileDialog = 2;
inline constexpr int kFontDialog = 4;
inline constexpr int kPrinterDialog = 5;

/// Error number of a dialog the user cancelled: not an error.
inline constexpr int kDialogCancelCode = 32755;

/// Reports a failed dialog of `kind` with an OK button and no icon: "Error in font
/// selection.", "Error in printer selection.", "Can not open <fileName>" or "Can not save
/// <fileName>" ("Enter a file name." when the name is empty). Shows nothing for a
/// cancelled dialog or another kind.
void ReportDialogError(Ui& ui, int kind, int errorNumber, const std::string& fileName,
                       std::string_view title = kProgramTitle);

}  // namespace parvane
