// parvane-batch sweep: a sensitivity sweep's draws, each recalibrated and solved, appended
// to a rows file as they end, several at once on threads (see RunDraws).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "app/batch/sweep_slurm.h"
#include "app/batch/sweep_support.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "sensitivity/prepared_sweep.h"
#include "sensitivity/sweep_rows.h"
#include "sensitivity/sweep_runner.h"

namespace parvane::batch {

namespace {

using namespace parvane::sensitivity;

/// The title of the sweep's messages.
constexpr char kSweepTitle[] = "Sweep";

struct SweepOptions {
  std::string sweep, rows, shard;
  int jobs = 0;  ///< 0: every core
  std::string slurm;  ///< write the scripts of a Slurm job array into this folder instead
  int shards = 0;
};

/// The draws this run makes: shard K of N takes draws K, K + N, K + 2N, ...
struct Shard {
  int k = 1, n = 1;
};

bool ReadShard(Session& session, const std::string& text, Shard& shard) {
  const std::size_t slash = text.find('/');
  const auto number = [](const std::string& t, int& v) {
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stoi(t);
    return true;
  };
  if (text.empty()) return true;
  if (slash == std::string::npos || !number(text.substr(0, slash), shard.k) || !number(text.substr(slash + 1), shard.n) ||
      shard.k < 1 || shard.k > shard.n) {
    session.ui.Show("--shard takes K/N with 1 <= K <= N, not \"" + text + "\"", kSweepTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

/// The rows a file already holds for this sweep and shard. A last row cut short is cut off
/// (its draw runs again); rows of another sweep or shard refuse the file.
bool TakeDoneRows(Session& session, const PreparedSweep& p, const Shard& shard, const std::string& path, RowsFile& done) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string text, error;
  if (!ReadWholeFile(session, path, text)) return false;
  if (!ParseRows(text, &p.header, done, error) && !(done.header.empty() && error == "it has no header")) {
    session.ui.Show(path + " cannot be resumed: " + error + kCR + "Name another rows file.", kSweepTitle, MessageIcon::Warning);
    return false;
  }
  for (const auto& [draw, cells] : done.rows) {
    const std::vector<std::string> expected =
        RowCells(p.plan, p.dimensions, p.model.figures.size(), draw, DrawValues(p.plan, p.dimensions, draw), DrawOutcome{});
    const bool sameDraw = std::equal(expected.begin(), expected.begin() + kLeadColumns + static_cast<long>(p.dimensions.size()), cells.begin());
    if (!sameDraw || (draw - 1) % shard.n != shard.k - 1) {
      session.ui.Show(path + " cannot be resumed: draw " + std::to_string(draw) + " was made by another sweep " +
                          (sameDraw ? "shard" : "(other seed, draws or distributions)") + kCR + "Name another rows file.",
                      kSweepTitle, MessageIcon::Warning);
      return false;
    }
  }
  if (done.partialTail > 0 || done.header.empty()) {
    std::filesystem::resize_file(path, done.wholeLength, ec);
    if (ec) {
      session.ui.Show(path + kCR + ec.message(), kFileErrorTitle, MessageIcon::Warning);
      return false;
    }
    if (done.partialTail > 0) std::cerr << "The last row of " << path << " was cut short; its draw runs again.\n";
  }
  return true;
}

/// Appends whole lines to the rows file, each by one call, so that a killed sweep leaves
/// whole rows and at most one row cut short. The file is synced at most once a second (a
/// sync per row would cost more than a small model's draw) and when it closes: after a
/// crash of the machine, the rows since the last sync run again.
class RowAppender {
 public:
  explicit RowAppender(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)) {}
  ~RowAppender() {
    if (fd_ >= 0) ::close(fd_);
  }
  RowAppender(const RowAppender&) = delete;
  RowAppender& operator=(const RowAppender&) = delete;
  bool Open() const { return fd_ >= 0; }
  /// Called one draw at a time (see RunDraws).
  bool Append(const std::string& line) {
    std::size_t written = 0;
    while (written < line.size()) {
      const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      written += static_cast<std::size_t>(n);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSync_ < std::chrono::seconds(1)) return true;
    lastSync_ = now;
    return Sync();
  }
  bool Sync() { return ::fdatasync(fd_) == 0; }

 private:
  int fd_;
  std::chrono::steady_clock::time_point lastSync_{};
};

int Sweep(Session& session, const SweepOptions& o) {
  Shard shard;
  if (!ReadShard(session, o.shard, shard)) return 1;
  PreparedSweep p;
  if (!PrepareSweep(session, o.sweep, p)) return 1;
  if (o.slurm.empty() && o.shards > 0) {
    session.ui.Show("--shards goes with --slurm; to run one shard, give --shard K/N", kSweepTitle, MessageIcon::Warning);
    return 1;
  }
  if (!o.slurm.empty()) {
    if (o.shards < 1 || !o.shard.empty()) {
      session.ui.Show("--slurm takes --shards N (and no --shard)", kSweepTitle, MessageIcon::Warning);
      return 1;
    }
    if (!WriteSlurmScripts(session, o.sweep, o.rows, o.slurm, o.shards)) return 1;
    std::cout << "Wrote the scripts of " << o.shards << " shards into " << o.slurm << "; submit with " << o.slurm
              << "/submit.sh\n";
    return 0;
  }
  std::vector<CommandInput> inputs = {{o.sweep, "the sweep file"}, {p.model.dataPath, "the data file"},
                                      {p.plan.assumptionsPath, "the assumptions file"}};
  if (!p.plan.modelPath.empty()) inputs.push_back({p.plan.modelPath, "the model file"});
  if (!p.plan.scenarioPath.empty()) inputs.push_back({p.plan.scenarioPath, "the scenario file"});
  if (OutputReplacesInput(session, kSweepTitle, {o.rows}, inputs)) return 1;
  RowsFile done;
  if (!TakeDoneRows(session, p, shard, o.rows, done)) return 1;
  std::vector<int> pending;
  for (int draw = shard.k; draw <= p.count; draw += shard.n)
    if (!done.rows.count(draw)) pending.push_back(draw);
  RowAppender out(o.rows);
  if (!out.Open() || (done.header.empty() && !out.Append(CsvLine(p.header)))) {
    session.ui.Show("Cannot write " + o.rows + kCR + std::strerror(errno), kFileErrorTitle, MessageIcon::Warning);
    return 1;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int jobs = std::max(1, std::min(o.jobs > 0 ? o.jobs : static_cast<int>(cores), static_cast<int>(pending.size())));
  if (!done.rows.empty()) std::cerr << done.rows.size() << " draws were done before; " << pending.size() << " to go.\n";
  int finished = 0;
  const auto record = [&](const FinishedDraw& d) {
    if (!out.Append(CsvLine(RowCells(p.plan, p.dimensions, p.model.figures.size(), d.draw, d.values, d.outcome)))) return false;
    std::cerr << "draw " << d.draw << ": " << (d.outcome.solved ? "solved" : "failed") << " in " << d.seconds << " s ("
              << ++finished << " of " << pending.size() << " done)\n";
    return true;
  };
  if (!RunDraws(p, pending, jobs, record) || !out.Sync()) {
    session.ui.Show("Cannot write " + o.rows + kCR + std::strerror(errno), kFileErrorTitle, MessageIcon::Warning);
    return 1;
  }
  // In draw order, so that every split of the work leaves the same file.
  RowsFile all;
  if (!SortRowsFile(session, o.rows, all)) return 1;
  int failed = 0;
  for (const auto& [draw, cells] : all.rows) failed += cells[cells.size() - 2] != kSolvedStatus;
  std::cout << all.rows.size() << " draws, " << failed << " failed; wrote " << o.rows << '\n';
  return 0;
}

}  // namespace

void AddSweepCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("sweep", "Run a sensitivity sweep: recalibrate, solve base and policy per draw");
  auto options = std::make_shared<SweepOptions>();
  command->add_option("sweep", options->sweep, "Sweep file")->required()->check(kFileName);
  command->add_option("-o,--output", options->rows, "Rows file (CSV); run again to resume")->required()->check(kFileName);
  command->add_option("--jobs", options->jobs, "Draws at once (default: every core)")->check(CLI::Range(1, 1024));
  command->add_option("--shard", options->shard, "Only shard K of N: draws K, K+N, K+2N, ...");
  command->add_option("--slurm", options->slurm, "Write a Slurm job array's scripts into this folder, run nothing")->check(kFileName);
  command->add_option("--shards", options->shards, "Shards of the Slurm job array")->check(CLI::Range(1, 100000));
  command->callback([&run, options] { run = [options](Session& s) { return Sweep(s, *options); }; });
}

}  // namespace parvane::batch
