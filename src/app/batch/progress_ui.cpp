/*
 * Passes every caption and progress report on to the wrapped Ui and also writes progress to the
 * error stream. Only captions starting with "Count down No." count as stages. At the every-stage
 * pace, a stage is written when it differs from the last one written. At the every-second pace,
 * the heartbeat writes the latest stage and share done.
 */
#include "app/batch/progress_ui.h"

#include <ostream>

namespace parvane::batch {

namespace {
constexpr std::string_view kStage = "Count down No.";
constexpr auto kSecond = std::chrono::seconds(1);
}  // namespace

ProgressUi::ProgressUi(Ui& terminal, std::ostream& err, Pace pace)
    : ForwardingUi(terminal), err_(err), pace_(pace), started_(Clock::now()), lastWritten_(started_) {}

void ProgressUi::SetCaption(std::string_view caption) {
  Inner().SetCaption(caption);
  if (caption.substr(0, kStage.size()) != kStage) return;
  if (pace_ == Pace::kEverySecond) {
    stage_ = caption;
    WriteHeartbeat();
    return;
  }
  if (caption == shownStage_) return;
  shownStage_ = caption;
  err_ << "  " << caption << '\n';
}

void ProgressUi::SetProgress(int done, int total) {
  Inner().SetProgress(done, total);
  done_ = done;
  total_ = total;
  if (pace_ == Pace::kEverySecond) WriteHeartbeat();
}

void ProgressUi::WriteHeartbeat() {
  const Clock::time_point now = Clock::now();
  // Nothing is written in the first second of the run, then at most one line a second; 3 of 8 done
  // prints "37 % done" by integer division.
  if (now - started_ < kSecond || now - lastWritten_ < kSecond) return;
  lastWritten_ = now;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - started_).count();
  err_ << "  " << (stage_.empty() ? std::string("working") : stage_);
  if (total_ > 0) err_ << ", " << (100 * done_ / total_) << " % done";
  err_ << " (" << seconds << " s)" << std::endl;
}

}  // namespace parvane::batch
