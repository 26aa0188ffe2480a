#pragma once
// How the Federal and the State/Local indirect taxes are levied, and the 18-character code in
// which that choice travels: INDIRECT.TAX in the data folder, then the pre-calibrated data
// file and every model made from it.
//
// The code is "F", Federal method, "F", Federal border, "F", Federal base type, then the same
// three for State/Local behind "S"; each number is a blank and one digit, so the digits sit
// at (1-based) positions 3, 6, 9, 12, 15 and 18: "F 2F 0F 3S 2S 0S 3".

#include <array>
#include <optional>
#include <string>

#include "model/session.h"

namespace parvane {

inline constexpr int kFederalTax = 0;
inline constexpr int kStateTax = 1;

enum class TaxMethod : int { Turnover = 1, Sales = 2, ValueAdded = 3 };
enum class TaxBase : int { Consumption = 1, Income = 2, Gnp = 3 };
/// Border tax adjustment; the value is the share of the border flows the tax reaches.
enum class TaxBorder : int { Destination = 0, Origin = 1 };

/// The indirect tax of one government.
struct GovernmentTaxSystem {
  TaxMethod method = TaxMethod::Sales;
  TaxBase base = TaxBase::Gnp;
  TaxBorder border = TaxBorder::Destination;

  /// A turnover tax falls on every transaction, so it is always of the GNP type whatever
  /// base was chosen before.
  TaxBase EffectiveBase() const { return method == TaxMethod::Turnover ? TaxBase::Gnp : base; }

  int Method() const { return static_cast<int>(method); }
  int BaseType() const { return static_cast<int>(EffectiveBase()); }
  int Border() const { return static_cast<int>(border); }
  bool operator==(const GovernmentTaxSystem&) const = default;
};

/// Both governments' indirect taxes, indexed kFederalTax and kStateTax.
struct IndirectTaxSystem {
  std::array<GovernmentTaxSystem, 2> government{};
  bool operator==(const IndirectTaxSystem&) const = default;
};

inline constexpr char kDefaultTaxSystemCode[] = "F 2F 0F 3S 2S 0S 3";
inline constexpr char kTaxSystemFileName[] = "INDIRECT.TAX";
/// Name given to the code file when the data folder has none (in any letter case) yet.
inline constexpr char kNewTaxSystemFileName[] = "Indirect.Tax";
inline constexpr char kBadTaxFilePrefix[] = "Bad file: ";

/// The code of a tax system.
std::string TaxSystemCode(const IndirectTaxSystem& system);

/// The three fields of each government, in the order they stand in the code.
enum class TaxCodeField : int { Method = 0, Border = 1, BaseType = 2 };

/// The digit of a field of government g (0..9), or empty when the code is too short or holds
/// something other than a digit there.
std::optional<int> TaxCodeDigit(const std::string& code, int g, TaxCodeField field);

/// Applies the fields of `code` to `system`, Federal before State/Local and for each the
/// method, the base type and the border in this order, and stops at the first field
/// whose value is not one of its choices, leaving that field and those after it as they were.
/// A turnover tax is always of the GNP type, so its base digit is not looked at. True when
/// every field was applied.
bool ApplyTaxSystemCode(const std::string& code, IndirectTaxSystem& system);

/// Reads INDIRECT.TAX from the data folder into `session.model.TaxSystemCode` and `system`;
/// without a readable 18-character code the default code is used. A code holding a value
/// outside the choices gives the "Bad file: " warning, applies the fields before it and
/// returns false.
bool LoadTaxSystem(Session& session, IndirectTaxSystem& system);

/// Sets `session.model.TaxSystemCode` from `system` and writes it as the one line of the code
/// file in the data folder (the existing file whatever its letter case, else "Indirect.Tax").
/// False after a "File save..." warning.
bool SaveTaxSystem(Session& session, const IndirectTaxSystem& system);

}  // namespace parvane
