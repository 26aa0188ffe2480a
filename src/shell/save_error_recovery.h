#pragma once
// What a grid or spreadsheet save does after its write failed: ask whether to try again
// and, for a full disk or a refused file, where.

#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "common/ui.h"
#include "shell/workspace.h"

namespace parvane {

/// The three write failures that can be retried.
inline constexpr int kDiskFullError = 61;
inline constexpr int kPermissionDeniedError = 70;
inline constexpr int kDiskNotReadyError = 71;

/// kDiskFullError for ENOSPC and EDQUOT, kPermissionDeniedError for EACCES, EPERM and
/// EROFS, kDiskNotReadyError for EIO; 0 for any other error.
int SaveErrorNumber(const std::error_code& error);

/// The parts of the recovery that come from outside: chance and the user's choice of
/// another folder.
struct SaveErrorRecovery {
  /// Number of the substitute file name after a refused write, 1 .. 99998. When unset a
  /// uniformly random number is drawn.
  std::function<int()> pickNumber;
  /// The folder change dialog after a full disk: gets the file name (without folder) and
  /// the folder that is full, returns the new full name, or nothing to give up. When
  /// unset the save is not retried.
  std::function<std::optional<std::string>(const std::string& fileName,
                                           const std::string& fullFolder)>
      chooseOtherFolder;
};

/// Asks whether to retry the save of `workspace.GridFileName` that failed with `error`
/// and returns true when the caller should write again to the (possibly changed)
/// GridFileName:
///  - disk full: "<error text>" CR "Try Again?"; Yes opens the folder change dialog;
///  - permission denied: the same question; Yes renames the file to KRLnnnnn.<last three
///    characters of its name> in the same folder, a name not yet taken;
///  - disk not ready: "<error text>" CR "Close the drive door on a formatted diskette." CR
///    "Try Again?"; Yes retries the same name;
///  - anything else: shows the error text (error icon), no retry.
/// Every message carries `title`.
/// The error text is followed by " in drive X:" when GridFileName starts with a drive.
/// When no retry follows, GridFileName is left as it was.
bool RecoverFromSaveError(const std::error_code& error, Workspace& workspace, Ui& ui,
                          std::string_view title, const SaveErrorRecovery& recovery = {});

}  // namespace parvane
