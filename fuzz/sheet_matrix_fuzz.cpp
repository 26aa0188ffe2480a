// The spreadsheet's MATRIX reader.

#include "sheet_fuzz_target.h"

// The USE.DAT name selects the MATRIX layout; a null output name means the sheet is only
// size-checked, never written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return parvane::fuzz::FuzzSheetReader("USE.DAT", nullptr, data, size);
}
