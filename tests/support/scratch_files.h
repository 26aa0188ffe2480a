#pragma once
// The scratch files pre-calibration reads, written from a benchmark already in the store
// (as the benchmark builder leaves it): the inverse of pre-calibration, so a test can check
// that pre-calibration gives the same benchmark back.

#include "model/session.h"

namespace parvane::testing {

/// Writes the names files, the .SQR tables, TAXES.AGG, ENDOW.AGG and FAMEX.AGG of the
/// session's model into its scratch folder (values times 1000) and INDIRECT.TAX with the
/// destination principle into its data folder.
void WriteScratchFilesFor(Session& session);

}  // namespace parvane::testing
