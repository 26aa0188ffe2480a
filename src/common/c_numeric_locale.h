#pragma once
// Numbers written by C code the program links (libxlsxwriter formats its numbers and column
// widths with printf) must carry a point whatever locale the application runs under: the Qt
// workbench hands the user's locale to the C library, where a comma-decimal locale would write
// "0,5" into a file format that requires "0.5".

#include <clocale>
#include <locale.h>

namespace parvane {

/// While it lives, the calling thread formats and reads numbers in the "C" locale (a point);
/// the thread's locale before it is restored when it goes. Other threads are not affected.
/// Should the C library fail to make the locale, nothing changes.
class CNumericLocale {
 public:
  CNumericLocale() {
    // The thread's other categories stay as they were; newlocale takes over `base` on success.
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    if (!base) return;
    c_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!c_) {
      freelocale(base);
      return;
    }
    previous_ = uselocale(c_);
  }
  ~CNumericLocale() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t c_ = static_cast<locale_t>(0);
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

}  // namespace parvane
