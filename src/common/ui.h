#pragma once
// The program's one door to the person at the screen. The workbench implements it with
// message boxes, window captions, the busy pointer and progress bars; the batch tool on the
// terminal; tests with a recording fake. Core code never talks to a toolkit directly.

#include <string>
#include <string_view>

namespace parvane {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

/// Carriage return: the line break inside message texts. Views show it as a new line.
inline constexpr char kCR[] = "\r";
/// Two carriage returns: a paragraph break inside message texts.
inline constexpr char kCRCR[] = "\r\r";

class Ui {
 public:
  virtual ~Ui() = default;

  /// Shows a message and returns the button pressed. A message shown with `Ok` returns Ok.
  virtual MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok) = 0;

  /// Caption of the window in front; long operations show "Reading <path>" there.
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  /// The hourglass (busy) pointer on or off.
  virtual void SetBusy(bool busy) = 0;

  /// Progress of a long operation, `done` of `total` steps; total 0 hides the indicator.
  virtual void SetProgress(int done, int total) = 0;
};

/// Shows `caption` and the busy pointer for the lifetime of the scope, then restores the
/// previous caption and the normal pointer, also when the scope is left by an exception.
class BusyCaption {
 public:
  BusyCaption(Ui& ui, std::string_view caption);
  ~BusyCaption();
  BusyCaption(const BusyCaption&) = delete;
  BusyCaption& operator=(const BusyCaption&) = delete;

 private:
  Ui& ui_;
  std::string previous_;
};

/// The busy pointer for the lifetime of the scope: work that runs as one call (reading a
/// file) lets no user input through, so no handler can be entered again meanwhile.
class BusyPointer {
 public:
  explicit BusyPointer(Ui& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyPointer() { ui_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Ui& ui_;
};

/// Counts the steps of a long operation on the Ui's progress indicator, and hides the
/// indicator when the scope ends, also when it is left early.
class ProgressSteps {
 public:
  ProgressSteps(Ui& ui, int total) : ui_(ui), total_(total) { ui_.SetProgress(0, total_); }
  ~ProgressSteps() { ui_.SetProgress(0, 0); }
  ProgressSteps(const ProgressSteps&) = delete;
  ProgressSteps& operator=(const ProgressSteps&) = delete;
  /// One more step done.
  void Step() { ui_.SetProgress(++done_, total_); }

 private:
  Ui& ui_;
  int total_;
  int done_ = 0;
};

}  // namespace parvane
