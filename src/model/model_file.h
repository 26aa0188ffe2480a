#pragma once
// Model files (.VZM) and their companion data files (.CFF): the one format of calibrated
// models, saved simulation cases, dynamic sequences and results.
//
// The model file holds the parameters, policy settings and closure scalars; its first line
// names the data file, which holds the dimensions, the names and the benchmark or solution
// data. Every failure is reported once through the session's Ui under "File Error" (the
// path, a line break and the error text) and the operation returns false; a failed read
// leaves the model in memory as it was before the read.

#include <string>

#include "common/text_file.h"
#include "model/session.h"

namespace parvane {

/// The fifteen values of line 4 of a model file, after n, H and C. Saving a freshly
/// calibrated model writes other values here than those of the store.
struct ModelFileHeader {
  double RateOfReturn = 0;
  double WageRate = 0;
  double ExchangeRate = 0;
  double CalibrationSetting = 0;
  double BaseSavingGoodPrice = 0;
  double ForeignTransfers = 0;
  double Tolerance = 0;
  double FederalInitialAmount = 0;  ///< FederalTaxRates(0, 0)
  double StateInitialAmount = 0;    ///< StateTaxRates(0, 0)
  int PERatio = 0;
  double IncomeScale = 0;
  int IncomeTaxDegree = 0;
};

/// The header as the store holds it.
ModelFileHeader HeaderFromStore(const ModelStore& store);

/// Reads the model file at `path` and its data file into the session's model. A data file
/// that is not where line 1 says is looked for beside the model file (a model moved with its
/// data file); file names match without regard to case.
bool ReadModelFile(Session& session, const std::string& path);

/// Reads the data file `session.model.DataFileName` into a model whose dimensions are set
/// and allocated; the data file must have the same dimensions.
bool ReadDataFile(Session& session);

/// Reads a data file on its own (a pre-calibrated benchmark): its dimensions allocate the
/// model. Model-file values (parameters) are left zero.
bool OpenDataFile(Session& session, const std::string& path);

/// Saves the model as `path` and its data file beside it (MODEL.VZM gets MODEL.CFF). Both
/// files are written to temporary files and flushed to disk before either is renamed over
/// its old self, so a failed save leaves the previous pair as it was, and only a kill
/// between the two renames can leave files of two saves. A number that is not finite, or a
/// name that is a folder, fails the save before anything is written.
bool SaveModelFile(Session& session, const std::string& path);

/// SaveModelFile as one save of a larger unit: with WriteSync::kByCaller neither file nor
/// folder is synced here (the caller syncs the unit's files once; see WriteSync).
bool SaveModelFile(Session& session, const std::string& path, WriteSync sync);

/// Writes only the model file, with the given header, naming `session.model.DataFileName`
/// on line 1 (used when the data file already exists, as after calibration).
bool WriteModelFile(Session& session, const std::string& path, const ModelFileHeader& header);

/// Writes the data file `session.model.DataFileName` (safely, as SaveModelFile does).
bool WriteDataFile(Session& session);

/// The data file name that belongs to a model file name: ".VZM" (any case) at the end is
/// replaced by ".CFF"; a name without it gets ".CFF" appended.
std::string DataFileNameFor(const std::string& modelPath);

/// Today's date as month-day-year with hyphens, e.g. "12-14-2026".
std::string TodayForFiles();

}  // namespace parvane
