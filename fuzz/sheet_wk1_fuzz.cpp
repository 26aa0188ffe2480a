// The spreadsheet's WK1 reader.

#include "sheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return parvane::fuzz::FuzzSheetReader("in.wk1", "out.wk1", data, size);
}
