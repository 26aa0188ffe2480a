// The tax-system code file INDIRECT.TAX, as the tax window and pre-calibration load it.

#include "building/tax_system_code.h"
#include "fuzz_support.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteInput("INDIRECT.TAX", data, size);
  NullUi ui;
  Session session(ui);
  session.workspace.DataFolder = fuzz::Folder();
  IndirectTaxSystem system;
  if (!LoadTaxSystem(session, system)) return 0;
  fuzz::Require(TaxSystemCode(system).size() == 18, "a loaded tax system gives a code of another length");
  return 0;
}
