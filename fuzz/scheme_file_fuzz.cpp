// Aggregation schemes (.AGG) and the tax exemption lists (.TAX/.XAT), which share a layout.

#include "building/tax_exemptions.h"
#include "fuzz_support.h"
#include "model/benchmark_files.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("PCECAT.TAX", data, size);
  NullUi ui;
  Session session(ui);
  // DataFolder is the fuzz folder, so the exemption reader finds the input by its bare name
  // PCECAT.TAX; the same bytes are read first as an exemption list, then as a scheme.
  session.workspace.DataFolder = fuzz::Folder();
  IntVector flags;
  int count = 0;
  // The result is ignored: accepted or refused, the list's upper bound must equal the count it
  // reports.
  ReadExemptionFile(session, "PCECAT.TAX", 5, flags, count);
  fuzz::Require(flags.Upper() == count, "the exemption list and its count differ");
  IntVector scheme;
  // The count from the exemption read is passed to the scheme reader as its count argument.
  if (!ReadSchemeFile(session, path, count, scheme)) return 0;
  fuzz::Require(WriteSchemeFile(session, "OUT.AGG", count, scheme), "a scheme read cannot be written");
  int again = 0;
  IntVector reread;
  // The reread uses fresh values and must match the first scheme in count and in every entry.
  fuzz::Require(ReadSchemeFile(session, fuzz::Folder() + "OUT.AGG", again, reread) && again == count && reread == scheme,
                "a written scheme does not read back the same");
  return 0;
}
