#pragma once
// Dynamic runs: a sequence of static equilibria, one per period 0..N, linked by capital
// accumulation and growth. The base case records its growth and revenues; the alternative
// scenario, solved after the analyst changed policies, raises in every period what the base
// case raised and grows as it grew. Every period is saved as an ordinary result file pair,
// BASE_nnn.VZM or SCEN_nnn.VZM in the dynamic folder.

#include <functional>
#include <string>

#include "simulation/run_settings.h"
#include "simulation/simulation_state.h"

namespace parvane {

struct Session;

/// `folder` + `prefix` + the period in three digits + ".VZM" (BASE_012.VZM).
std::string SequenceFileName(const std::string& folder, const std::string& prefix, int period);

inline constexpr char kBasePrefix[] = "BASE_";
inline constexpr char kScenarioPrefix[] = "SCEN_";

/// What a window shows while a sequence runs.
struct DynamicRunObserver {
  /// A period starts solving (0..N).
  std::function<void(int period, int last)> periodStarted;
  /// A period's model check and solve succeeded (before its file is saved).
  std::function<void(int period)> periodSolved;
  /// The file of the period just saved, or the folder + "NoName.Vzm" after a failure.
  std::function<void(const std::string& path)> showFile;
};

/// Solves and saves periods 0..NumPeriods from the model in memory, recording each period's
/// growth rate and revenues in `state.dynamic` and, beside the files, in the base case record
/// (so a scenario can follow in another session). The description becomes "Base Case".
/// True when every period was saved (the closing message then names the model file the run
/// started from, which the caller reads again). CurrentPeriod is 0 at the end in every case.
bool RunDynamicBaseCase(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer = {});

/// Solves and saves the alternative scenario over the base case's periods.
/// Precondition: the base case's growth and revenues are in `state.dynamic`.
bool RunDynamicScenario(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer = {});

/// Name of the base case record in the dynamic folder.
inline constexpr char kBaseCaseRecordName[] = "BASE_RUN.TXT";

/// Writes the settings and the recorded growth and revenues of a finished base case. False
/// after a message.
bool SaveBaseCaseRecord(Session& session, const DynamicSettings& settings, const std::string& folder);

/// Reads the record of the base case in `folder` into `settings`. False after a message
/// ("No base case in <folder>" when there is none).
bool LoadBaseCaseRecord(Session& session, DynamicSettings& settings, const std::string& folder);

}  // namespace parvane
