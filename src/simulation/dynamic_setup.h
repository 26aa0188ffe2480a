#pragma once
// The "Dynamic Simulation Setup" dialog without its drawing: the settings of a base case
// (folder of the sequence files, number of periods, growth), the key rules of its fields
// and their acceptance.

#include <array>
#include <string>

#include "simulation/simulation_state.h"

namespace parvane {

struct Session;
struct ModelStore;

/// The dialog's fields as typed.
struct DynamicSetupFields {
  std::string folder;        ///< "Store sequenced files in"
  std::string periods;       ///< the last period, 0..125
  std::string ratio;         ///< biological growth ratio n/(n+g), a formula
  std::string growthRate;    ///< initial growth rate n + g, a formula
  bool exogenous = false;    ///< "Exogenous" growth chosen
  std::array<bool, 2> constantTaxRates{};
};

/// The field the dialog selects after refusing its input.
enum class DynamicSetupField { None, Folder, Ratio, GrowthRate };

class DynamicSetup {
 public:
  DynamicSetup(Session& session, SimulationState& state);

  /// Fills the fields from the settings; at least 1 period and a ratio of at least 0.5 are
  /// offered, and the initial growth rate is the model's net investment over its capital.
  void Load();

  /// Key filters of the three number fields: true when the key may be typed.
  static bool AcceptsPeriodsKey(char key);
  static bool AcceptsRatioKey(char key);
  static bool AcceptsGrowthRateKey(char key);

  /// The periods text changed: its number is clamped to 0..125 (the spin control follows)
  /// and the text rewritten without leading blanks.
  void PeriodsChanged();
  /// The spin control moved to `value`.
  void SpinChanged(int value);
  int Spin() const { return spin_; }

  /// OK: takes the fields into the settings (AcceptDynamicSetup). False when a field was
  /// refused (its message shown, `refused` names it) or the user kept the folder's files:
  /// the dialog stays open. The folder is emptied of its model and data files only after the
  /// user agreed.
  bool Accept();
  /// Cancel: sets DialogCancelled.
  void Cancel();

  DynamicSetupFields fields;
  DynamicSetupField refused = DynamicSetupField::None;

 private:
  bool AcceptFolder();
  bool EvaluateField(const std::string& text, double x, double& value);

  Session& session_;
  SimulationState& state_;
  int spin_ = 0;
};

/// True when the folder holds a model or data file (*.vzm, *.cff in any letter case).
bool HoldsSequenceFiles(const std::string& folder);

/// The folder's run records, then its model and data files (*.vzm, *.cff in any letter
/// case) are removed; errors are ignored. Other files stay. (The batch tool's --replace
/// removes only the files of runs; see ClearRunFiles.)
void EmptySequenceFolder(const std::string& folder);

}  // namespace parvane
