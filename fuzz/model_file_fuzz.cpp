// Model files (.VZM) as the solve, info, errors and welfare commands read them, with the
// sample's data file beside them. What reads must hold finite numbers and save and read
// back.

#include "fuzz_support.h"
#include "model/model_file.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dataFile = fuzz::CopySample("SAMPLE.CFF", "SAMPLE.CFF");
  const std::string path = fuzz::WriteInput("MODEL.VZM", data, size);
  NullUi ui;
  Session session(ui);
  if (!ReadModelFile(session, path)) return 0;
  fuzz::FiniteCheck check;
  layout::ModelBody(check, session.model);
  layout::DataBody(check, session.model);
  fuzz::Require(SaveModelFile(session, fuzz::Folder() + "OUT.VZM"), "a model read cannot be saved");
  Session again(ui);
  fuzz::Require(ReadModelFile(again, fuzz::Folder() + "OUT.VZM"), "a saved model does not read back");
  return 0;
}
