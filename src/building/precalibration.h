#pragma once
// Pre-calibration: from the aggregated, symmetric industry-by-industry tables in the scratch
// folder, the one consistent benchmark equilibrium the model is calibrated to. It fills the
// model store (dimensions, names, industry accounts, composite goods, input coefficients,
// tax rates, consumer and government demands, endowments, foreign saving, benchmark GNP) and
// lists every data inconsistency it meets before it stops.
//
// Inputs (scratch folder, read with every value divided by 1000): the names files, the .SQR
// tables, TAXES.AGG, ENDOW.AGG and FAMEX.AGG; INDIRECT.TAX in the data folder for the border
// adjustments. `TradeIndustry` and `RestOfWorldIndustry` of the store must be set already.

#include "model/session.h"

namespace parvane {

/// Title of the pre-calibration's own messages and of the batch tool's pre-calibration.
inline constexpr char kPreCalibrationTitle[] = "Pre-Calibration";

/// Reads a scratch matrix dividing every value by 1000, and deletes the file afterwards
/// when `killScratchFiles` is set.
bool ReadScaledMatrix(Session& session, const std::string& path, int& rows, int& cols, Matrix& matrix,
                      bool killScratchFiles);

/// Builds the benchmark into the session's model. False, after the messages, when the data
/// are inconsistent; the model in memory is then left as it was.
bool PreCalibrate(Session& session, bool killScratchFiles);

}  // namespace parvane
