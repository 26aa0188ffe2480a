// The spreadsheet's TXT reader.

#include "sheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return parvane::fuzz::FuzzSheetReader("in.txt", "out.txt", data, size);
}
