#pragma once
// Assumptions files (.CAL): the analyst's choices of a calibration (elasticities, tax
// exclusions, marginal tax rates, functional form of the income tax, price/earnings ratio)
// saved so that a calibration can be replayed on the same aggregated data.

#include <array>
#include <string>
#include <vector>

#include "model/model_store.h"

namespace parvane {

/// The content of an assumptions file.
struct CalibrationAssumptions {
  struct Agent {
    double beta = 0, omega = 0;  ///< households only
    double subBeta = 0;
    std::string name;
  };
  struct Industry {
    double exportElasticity = 0;  ///< negative, as stored
    double armington = 0;
    double sigma = 0;
  };
  struct Government {
    double savingExcluded = 0, capitalExcluded = 0;  ///< IncomeTaxFunction(g, income_tax::kSavingExclusion) and (g, 11)
    std::vector<double> marginalRates;               ///< households 1..H at 0..H-1
  };

  int numIndustries = 0, numHouseholds = 0, numConsumerGoods = 0;
  double calibrationSetting = 0;
  double savingGoodPrice = 0;
  int peRatio = 25;
  int incomeTaxDegree = 1;
  std::vector<Agent> agents;          ///< agents 1..H+2 at 0..H+1
  std::vector<Industry> industries;   ///< industries 1..n at 0..n-1
  std::array<Government, 2> governments;  ///< Federal, State/Local
};

/// The assumptions the store holds now.
CalibrationAssumptions AssumptionsFromStore(const ModelStore& store);

/// Puts the assumptions into a store of the same dimensions: the setting, the P/E ratio
/// (kept within 1..100), the income-tax degree, the elasticities, names, exclusions and
/// marginal rates. The saving-good price is not applied: it belongs to the data the store
/// holds, from which the calibration computed it.
void ApplyAssumptions(const CalibrationAssumptions& assumptions, ModelStore& store);

/// Writes the file line by line (CR LF, written to a temporary file and renamed over the
/// target): the dimensions and settings; per agent (Beta, Omega for a household), SubBeta
/// and the name; per industry the export, Armington and production elasticities; per
/// government its two exclusions and one marginal rate a line. Throws FileError.
void WriteAssumptionsFile(const CalibrationAssumptions& assumptions, const std::string& path);

/// A marginal-rate line: the number, preceded by a blank when it is not negative, in the
/// shortest form that reads back to the same value.
std::string MarginalRateLine(double rate);

/// What reading an assumptions file for the loaded data found.
struct AssumptionsRead {
  CalibrationAssumptions assumptions;
  /// The counts ("households", "industries", "consumer goods", in that order) that are
  /// positive in both the file and the data and differ; when any, nothing after the first
  /// line was read.
  std::vector<std::string> differingCounts;
};

/// Reads the file at `path` for data of the store's dimensions: numbers separated by commas
/// or line ends (blanks around them do not matter), each name a whole line. Throws
/// FileError on a missing file or a malformed item.
AssumptionsRead ReadAssumptionsFile(const std::string& path, const ModelStore& data);

/// The "Wrong file! " message for an assumptions file whose counts differ from the data's.
std::string WrongAssumptionsFileMessage(const std::string& assumptionsPath,
                                        const std::string& dataPath,
                                        const std::vector<std::string>& differingCounts);

}  // namespace parvane
