/*
 * Reads and writes the store's fields in the order a layout function visits them. Reader::Values
 * takes reals as plain numbers and whole numbers through a range check. Writer::Text turns line
 * breaks into blanks. DistinctFiller gives each visited field a value from one running counter, so
 * that a write and read-back comparison shows any field that moved.
 */
#include "model/model_layout.h"

#include "common/numbers.h"

namespace parvane::layout {

void Reader::Values(std::initializer_list<Field> fields) {
  for (const Field& f : fields) {
    if (f.real) {
      *f.real = in_.Number();
    } else {
      const int value = in_.Count(f.lo, f.hi, f.what);
      // Only one target pointer is set, by whichever Field constructor built the field, so exactly
      // one of these stores takes effect.
      if (f.small) *f.small = static_cast<std::int16_t>(value);
      if (f.whole) *f.whole = value;
    }
  }
}

void Writer::Text(const std::string& text) {
  line_ = text;
  for (char& ch : line_)
    if (ch == '\r' || ch == '\n') ch = ' ';
  out_.Line(line_);
}

}  // namespace parvane::layout

namespace parvane::layout {

void DistinctFiller::Values(std::initializer_list<Field> fields) {
  for (const Field& f : fields) {
    ++counter_;
    if (f.real) {
      const double x = static_cast<double>(counter_);
      switch (counter_ % 5) {
        case 0: *f.real = x / 3.0; break;
        case 1: *f.real = -x * 1.0e-7 / 7.0; break;
        case 2: *f.real = x * 1.0e15 + 0.5; break;
        case 3: *f.real = x; break;
        default: *f.real = 1.0 / (x * x * x * x * x) * 1.0e-280; break;
      }
    } else {
      // Whole numbers cycle through their range, e.g. lo 0, hi 1 and counter 7 give 0 + 7 % 2 = 1,
      // so each value stays valid for the reader's range check.
      const int value = f.lo + static_cast<int>(counter_ % (f.hi - f.lo + 1));
      if (f.small) *f.small = static_cast<std::int16_t>(value);
      if (f.whole) *f.whole = value;
    }
  }
}

void DistinctFiller::Text(std::string& text) {
  ++counter_;
  text = "Name " + std::to_string(counter_) + ", with a comma  and blanks ";
}

}  // namespace parvane::layout
