#pragma once
// LibreOffice as a judge of the spreadsheet files written: it converts them to CSV, and the
// cells it gives back are compared with what was written. Tests skip when it is absent.

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace parvane::testing {

/// True when `soffice` is on the PATH (Debian package libreoffice-calc-nogui).
bool HaveLibreOffice();

/// The line a test skips with when LibreOffice is absent.
inline constexpr char kNoLibreOffice[] =
    "soffice not found (Debian package libreoffice-calc-nogui): the files are not checked in a real spreadsheet "
    "program";

/// Converts `files` to CSV in `folder`/out with LibreOffice; `importOptions` are its CSV
/// import options (for CSV inputs). A private profile keeps parallel runs apart; the time
/// limit only stops a hung converter. Fails the test when the conversion fails.
void ConvertToCsv(const TempFolder& folder, const std::vector<std::string>& files, const std::string& importOptions = "");

/// Records of a CSV file (RFC 4180: quoted fields may hold commas, quotes and line breaks).
std::vector<std::vector<std::string>> ReadCsv(const std::string& text);

}  // namespace parvane::testing
