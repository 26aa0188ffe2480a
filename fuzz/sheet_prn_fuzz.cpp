// The spreadsheet's PRN reader.

#include "sheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return parvane::fuzz::FuzzSheetReader("in.prn", nullptr, data, size);
}
