// Data files (.CFF) opened on their own, as calibration opens a pre-calibrated file.

#include "fuzz_support.h"
#include "model/model_file.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("DATA.CFF", data, size);
  NullUi ui;
  Session session(ui);
  // A refused data file ends the run quietly.
  if (!OpenDataFile(session, path)) return 0;
  fuzz::FiniteCheck check;
  // Walking the data layout with FiniteCheck aborts on the first non-finite number read.
  layout::DataBody(check, session.model);
  // DataFileName is pointed at OUT.CFF, the file that the reopen below reads from a fresh session.
  session.model.DataFileName = fuzz::Folder() + "OUT.CFF";
  fuzz::Require(WriteDataFile(session), "a data file read cannot be written");
  Session again(ui);
  fuzz::Require(OpenDataFile(again, fuzz::Folder() + "OUT.CFF"), "a written data file does not read back");
  return 0;
}
