/*
 * Turns a failed save's error code into one of three retryable cases and runs the matching dialog.
 * SaveErrorNumber classifies the error; RecoverFromSaveError asks the user and, on Yes, may change
 * workspace.GridFileName before telling the caller to write again. Chance and the folder dialog
 * come in through SaveErrorRecovery, so both can be replaced. The helpers above build the
 * substitute name used after a refused write.
 */
#include "shell/save_error_recovery.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "common/file_lookup.h"
#include "shell/paths.h"

namespace parvane {

namespace {

// Enough draws that a folder full of earlier substitutes practically never runs out.
constexpr int kMaxNameDraws = 100;

int RandomSubstituteNumber() {
  // Seeded once per process on the first call; the range 1 .. 99998 always fits the five digits
  // SubstituteName prints.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, 99998)(engine);
}

std::string LastCharacters(const std::string& text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string SubstituteName(const std::string& folder, const std::string& fileName, int number) {
  char digits[16];
  // Zero-padded to five digits: with folder "/data/", file name "grid.prv" and number 42 the
  // result is "/data/KRL00042.prv". A file name of three characters or fewer is used whole.
  std::snprintf(digits, sizeof digits, "%05d", number);
  return folder + "KRL" + digits + "." + LastCharacters(fileName, 3);
}

}  // namespace

int SaveErrorNumber(const std::error_code& error) {
  if (!error) return 0;
  if (error == std::errc::no_space_on_device) return kDiskFullError;
  // std::errc has no quota enumerator, so EDQUOT is matched by value, and only in the categories
  // where that value is an errno.
  if (error.value() == EDQUOT &&
      (error.category() == std::generic_category() || error.category() == std::system_category()))
    return kDiskFullError;
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system)
    return kPermissionDeniedError;
  if (error == std::errc::io_error) return kDiskNotReadyError;
  return 0;
}

bool RecoverFromSaveError(const std::error_code& error, Workspace& workspace, Ui& ui,
                          std::string_view title, const SaveErrorRecovery& recovery) {
  const std::string oldName = workspace.GridFileName;
  std::string driveText;
  if (oldName.size() >= 2 && oldName[1] == ':') {
    // For example "c:\model.grd" gives " in drive C:".
    driveText = " in drive " + ToUpperAscii(oldName.substr(0, 2));
  }

  const int number = SaveErrorNumber(error);
  const std::string errorText = error.message();
  std::string question;
  switch (number) {
    case kDiskFullError:
    case kPermissionDeniedError:
      question = errorText + driveText + kCR + "Try Again?";
      break;
    case kDiskNotReadyError:
      question = errorText + driveText + kCR + "Close the drive door on a formatted diskette." +
                 kCR + "Try Again?";
      break;
    default:
      ui.Show(errorText, title, MessageIcon::Error);
      return false;
  }
  if (ui.Show(question, title, MessageIcon::Question, MessageButtons::YesNo) !=
      MessageAnswer::Yes) {
    return false;
  }
  // The name stays as it was; the caller simply writes again.
  if (number == kDiskNotReadyError) return true;

  const std::string folder = FolderOf(oldName);
  const std::string fileName = oldName.substr(folder.size());

  if (number == kPermissionDeniedError) {
    const auto pick = recovery.pickNumber ? recovery.pickNumber : RandomSubstituteNumber;
    std::string newName;
    // An earlier substitute may hold the drawn name; overwriting it would lose that save.
    for (int draw = 0; draw < kMaxNameDraws; ++draw) {
      newName = SubstituteName(folder, fileName, pick());
      std::error_code ec;
      // A name whose existence cannot be checked is treated as taken, and another number is drawn.
      if (!std::filesystem::exists(newName, ec) && !ec) break;
    }
    workspace.GridFileName = newName;
    return true;
  }

  // Disk full: the user picks another place for the same file name.
  std::optional<std::string> newName;
  if (recovery.chooseOtherFolder) newName = recovery.chooseOtherFolder(fileName, folder);
  // An unset dialog, a cancelled one and an empty name all end without a retry, leaving
  // GridFileName unchanged.
  if (!newName || newName->empty()) return false;
  workspace.GridFileName = *newName;
  return true;
}

}  // namespace parvane
