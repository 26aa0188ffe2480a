/*
 * Converts an IndirectTaxSystem to and from its 18-character code and keeps that code in the data
 * folder. TaxSystemCode writes three "letter, blank, digit" fields per government. TaxCodeDigit
 * reads one digit back at the position DigitPosition computes, and ApplyTaxSystemCode checks each
 * digit against its choices before storing it. LoadTaxSystem falls back to the default code when
 * the file is missing or its read fails, then applies the code. SaveTaxSystem sets the session
 * code and writes it as a single line.
 */
#include "building/tax_system_code.h"

#include <new>

#include "common/file_lookup.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "building/tax_margins.h"
#include "model/benchmark_files.h"

namespace parvane {

namespace {

/// 0-based position of the digit of a field: three fields of three characters per government.
std::size_t DigitPosition(int g, TaxCodeField field) {
  // For example, the State border (g 1, field 1) gives 9 + 3 + 2 = 14, the 0-based index of the
  // '0' in "F 2F 0F 3S 2S 0S 3".
  return static_cast<std::size_t>(9 * g + 3 * static_cast<int>(field) + 2);
}

// Every enum value is a single digit, so each field is exactly three characters and the digits
// land where DigitPosition expects them.
std::string Field(char letter, int value) { return std::string(1, letter) + " " + std::to_string(value); }

}  // namespace

std::string TaxSystemCode(const IndirectTaxSystem& system) {
  std::string code;
  for (int g = kFederalTax; g <= kStateTax; ++g) {
    const GovernmentTaxSystem& t = system.government[static_cast<std::size_t>(g)];
    const char letter = g == kFederalTax ? 'F' : 'S';
    // BaseType writes the effective base, so a Turnover tax always writes 3 whatever its stored
    // base holds.
    code += Field(letter, t.Method()) + Field(letter, t.Border()) + Field(letter, t.BaseType());
  }
  return code;
}

std::optional<int> TaxCodeDigit(const std::string& code, int g, TaxCodeField field) {
  const std::size_t at = DigitPosition(g, field);
  // A short code yields empty for the fields it does not reach: in "F 2", every field after the
  // Federal method is empty.
  if (at >= code.size() || code[at] < '0' || code[at] > '9') return std::nullopt;
  return code[at] - '0';
}

bool ApplyTaxSystemCode(const std::string& code, IndirectTaxSystem& system) {
  for (int g = kFederalTax; g <= kStateTax; ++g) {
    GovernmentTaxSystem& t = system.government[static_cast<std::size_t>(g)];
    const auto method = TaxCodeDigit(code, g, TaxCodeField::Method);
    // A Federal government already applied stays applied when a State/Local field fails.
    if (!method || *method < 1 || *method > 3) return false;
    t.method = static_cast<TaxMethod>(*method);
    if (t.method == TaxMethod::Turnover) {
      t.base = TaxBase::Gnp;
    } else {
      const auto base = TaxCodeDigit(code, g, TaxCodeField::BaseType);
      if (!base || *base < 1 || *base > 3) return false;
      t.base = static_cast<TaxBase>(*base);
    }
    const auto border = TaxCodeDigit(code, g, TaxCodeField::Border);
    // TaxCodeDigit only returns 0..9, so checking the upper bound is enough to restrict the border
    // to 0 or 1.
    if (!border || *border > 1) return false;
    t.border = static_cast<TaxBorder>(*border);
  }
  return true;
}

bool LoadTaxSystem(Session& session, IndirectTaxSystem& system) {
  const std::string& folder = session.workspace.DataFolder;
  const auto file = FindFileNoCase(folder, kTaxSystemFileName);
  // The default code also replaces whatever the session held before, so a failed read never leaves
  // an older code in place.
  if (!file || !ReadTaxSystemCode(session)) session.model.TaxSystemCode = kDefaultTaxSystemCode;
  if (ApplyTaxSystemCode(session.model.TaxSystemCode, system)) return true;
  // The warning names the file that was found, or the expected name in the data folder when none
  // was.
  session.ui.Show(kBadTaxFilePrefix + file.value_or(folder + kTaxSystemFileName),
                  kTaxMarginErrorTitle, MessageIcon::Warning);
  return false;
}

bool SaveTaxSystem(Session& session, const IndirectTaxSystem& system) {
  session.model.TaxSystemCode = TaxSystemCode(system);
  const std::string& folder = session.workspace.DataFolder;
  // Writing next to an existing file of another letter case would leave two code files,
  // and readers might pick the stale one.
  const std::string path = FindFileNoCase(folder, kTaxSystemFileName).value_or(folder + kNewTaxSystemFileName);
  try {
    SafeFileWriter out(path);
    out.Line(session.model.TaxSystemCode);
    out.Commit();
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileSaveTitle, MessageIcon::Warning);
    return false;
  } catch (const std::bad_alloc&) {
    session.ui.Show(path + kCR + kMemoryMessage, kFileSaveTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace parvane
