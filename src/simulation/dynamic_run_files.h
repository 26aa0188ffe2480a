#pragma once
// The files of a dynamic run as one unit. A run first removes the record that vouches for
// the files it is about to replace (a base case also the scenario's, which followed it),
// then the earlier files of its kind; it writes its own record last, when every period is
// saved. The record names each period's files with a fingerprint of their contents, so a
// reader can tell a finished run from one that was killed, mixed with an older one, or
// changed by hand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvane {

struct Session;

/// Name of the scenario's record in the dynamic folder (the base case's is
/// kBaseCaseRecordName).
inline constexpr char kScenarioRecordName[] = "SCEN_RUN.TXT";

/// True for the name of a file of a run, in any letter case: BASE_nnn or SCEN_nnn with .VZM
/// or .CFF, and the two records.
bool IsRunFileName(std::string_view name);

/// True when `folder` holds a file of a run.
bool HoldsRunFiles(const std::string& folder);

/// Clears `folder` for a new run: the records that the run makes stale are removed and the
/// removal synced first, then the sequence files of the kinds it replaces (a base case:
/// BASE and SCEN; a scenario: SCEN). Other files stay. False after a message when a file
/// cannot be removed.
bool ClearRunFiles(Session& session, const std::string& folder, bool scenarioOnly);

/// ClearRunFiles without a message: what could not be removed, with the reason.
std::optional<std::string> RemoveRunFiles(const std::string& folder, bool scenarioOnly);

/// The period files one run saves, made durable together: the run clears the folder of
/// abandoned temporary files once, saves each period with WriteSync::kByCaller, and syncs
/// the saved files and the folder once (one flush of their file system, file by file where
/// that fails) before its record (which vouches for them) is written, or, when the run ends
/// early, when this object goes. One sync of the whole unit
/// costs a fraction of syncing each period's pair and the folder as it is saved, and a run's
/// files count only once its record is written, so nothing is lost in safety.
class RunFileSync {
 public:
  explicit RunFileSync(const std::string& folder);
  ~RunFileSync();
  RunFileSync(const RunFileSync&) = delete;
  RunFileSync& operator=(const RunFileSync&) = delete;

  /// Remembers a file the run saved.
  void Saved(const std::string& path) { paths_.push_back(path); }
  /// Syncs the saved files and their folder; throws FileError naming a file that cannot be
  /// synced.
  void Sync();

 private:
  /// The flush of the whole unit.
  void SyncAll();

  std::string folder_;
  std::vector<std::string> paths_;
  bool synced_ = false;
};

/// A fingerprint of the contents of a period's model file and data file (64-bit FNV-1a).
struct PeriodFingerprint {
  std::uint64_t model = 0;
  std::uint64_t data = 0;
  bool operator==(const PeriodFingerprint&) const = default;
};

/// The fingerprints of periods 0..last of the sequence `prefix` in `folder`; throws
/// FileError when a file cannot be read.
std::vector<PeriodFingerprint> SequenceFingerprints(const std::string& folder, const std::string& prefix, int last);

/// A fingerprint of one file's contents; throws FileError.
std::uint64_t FileFingerprint(const std::string& path);

/// The record's line of a period: "BASE_003.VZM,<model>,<data>" with the fingerprints in
/// sixteen hexadecimal digits; and the fingerprint read back from such a line, nothing when
/// the line is not one for `name`.
std::string FingerprintLine(const std::string& name, const PeriodFingerprint& fingerprint);
std::optional<PeriodFingerprint> ReadFingerprintLine(std::string_view line, const std::string& name);

/// Writes the scenario's record after its last period: the periods, the fingerprint of the
/// base case record it followed, and each period's fingerprint. False after a message.
bool SaveScenarioRecord(Session& session, const std::string& folder, int last);

/// True when `folder` holds one finished base case (its record whole, every period's files
/// those it names, no later period) and, with `scenarioToo`, one finished scenario of that
/// base case. False after a message saying what is wrong.
bool CheckFinishedRun(Session& session, const std::string& folder, bool scenarioToo);

}  // namespace parvane
