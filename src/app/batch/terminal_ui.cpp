/*
 * Prints each message as one line on the error stream and counts the error and warning icons.
 * Questions are answered without asking: Ok buttons get Ok, Yes/No gets No, and any other set gets
 * Cancel, with that answer printed.
 */
#include "app/batch/terminal_ui.h"

#include <ostream>
#include <string>

namespace parvane::batch {

MessageAnswer TerminalUi::Show(std::string_view text, std::string_view title, MessageIcon icon,
                               MessageButtons buttons) {
  if (icon == MessageIcon::Error) ++errors_;
  if (icon == MessageIcon::Warning) ++warnings_;
  std::string shown(text);
  // Carriage returns become newlines, so a message made of several lines prints them apart.
  for (char& ch : shown)
    if (ch == '\r') ch = '\n';
  if (!title.empty()) err_ << title << ": ";
  err_ << shown << '\n';
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      err_ << "(answered No)\n";
      return MessageAnswer::No;
    default:
      err_ << "(answered Cancel)\n";
      return MessageAnswer::Cancel;
  }
}

}  // namespace parvane::batch
