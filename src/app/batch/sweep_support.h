#pragma once
// Files shared by the sweep and sweep-report commands: reading a rows file whole and
// writing rows in draw order.

#include <string>

#include "model/session.h"
#include "sensitivity/sweep_rows.h"

namespace parvane::batch {

/// The bytes of the file at `path`; false after a message.
bool ReadWholeFile(Session& session, const std::string& path, std::string& text);

/// `rows` (header first, then by draw) as the text of a rows file.
std::string RowsText(const sensitivity::RowsFile& rows);

/// Reads the rows file at `path` and writes it again in draw order, as one unit; `rows`
/// receives what it holds. False after a message.
bool SortRowsFile(Session& session, const std::string& path, sensitivity::RowsFile& rows);

}  // namespace parvane::batch
