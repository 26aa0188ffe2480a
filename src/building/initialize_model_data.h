#pragma once
// The first stage of building a model from the benchmark files: import requirements, net
// fixed investment and capital replacement by commodity, derived from the unaggregated files
// of the data folder and left as IMPORTS.SCR, CFT.SCR and FD.SCR in the scratch folder for
// the indirect tax window and pre-calibration.

#include "building/scheme_operations.h"
#include "common/matrix.h"
#include "model/session.h"

namespace parvane {

/// Title of the messages of InitializeModelData.
inline constexpr char kInitializingTitle[] = "Initializing the model";

/// Reads COMMODTY.HDG, MARGINS.DAT, USE.DAT, FD.DAT, TAXES.DAT and CFT.DAT from the data
/// folder and writes IMPORTS.SCR, CFT.SCR and FD.SCR to the scratch folder.
///
/// On success `importShares` holds the import share of each commodity (0..rows of USE.DAT,
/// so the value-added rows have share 0), `margins` is MARGINS.DAT as read, and `sectors`
/// the trade and rest-of-world commodities found in COMMODTY.HDG. On failure the problem has
/// been shown (title "Initializing the model", or the file titles for file errors), the
/// three outputs are as they were, and files written before the failure stay.
///
/// Its messages carry `kInitializingTitle`; the window caption and pointer are restored
/// afterwards.
bool InitializeModelData(Session& session, Vector& importShares, Matrix& margins,
                         SpecialSectors& sectors);

}  // namespace parvane
