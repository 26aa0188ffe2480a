#pragma once
// Small path and file helpers used by every window and operation. Folder values end with
// '/'. Paths read from files written on Windows may still carry '\' and a drive prefix
// (C:\MODELS\RUN1.CFF), so the helpers that take a path apart accept those separators too.

#include <string>
#include <string_view>

#include "common/texts.h"
#include "common/ui.h"

namespace parvane {

/// `path` with a '/' appended when it does not end with one ("" becomes "/").
[[nodiscard]] std::string EnsureTrailingBackslash(std::string path);

/// The path up to and including its last '/' or '\', or its drive ("C:") when it has no
/// other separator; empty when it has none. A ':' elsewhere belongs to a name.
std::string FolderOf(const std::string& path);

/// True when `path` names a regular file that can be opened for reading. The name is
/// matched exactly; use FindPathNoCase where letter case must not matter.
bool FileExists(const std::string& path);

/// True when the folder can be listed without an error.
bool FolderAccessible(const std::string& path);

/// Checks a folder path typed by the user and, when it is valid, rewrites it in its
/// normal form: spaces trimmed, a trailing '/' appended. A valid path is absolute, holds no
/// '*' or '?' and no empty folder name, and every folder name consists only of the
/// characters allowed in folder names (letters of either case, digits, space and
/// !#$%&'()-@^_`{}~.) with at most one '.'. An invalid path is left as it was and nothing is
/// shown: the caller names the path in its own message.
bool ValidatePath(std::string& path);

/// Creates every missing folder of `path` from the left (existing ones are fine) with the
/// busy pointer on. On failure shows "Error while attempting to create directories on the
/// destination drive." (warning) under `title` and returns false.
bool CreateFolders(const std::string& path, Ui& ui, std::string_view title = kProgramTitle);

/// True when `folder` holds the file `name` (its last component matched without regard to
/// case). Otherwise shows "Cannot find file <folder><name>" (information) under
/// `programTitle`, except for the calculator, whose absence only hides its commands.
bool FindProgramFile(const std::string& name, const std::string& folder, Ui& ui,
                     std::string_view programTitle = kProgramTitle);

}  // namespace parvane
