// Heading files (.HDG) and the names files of the scratch folder.

#include "fuzz_support.h"
#include "model/benchmark_files.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("COMMODTY.HDG", data, size);
  NullUi ui;
  Session session(ui);
  // The scratch folder is the fuzz folder, so NAMES.SCR is written where the reread below looks
  // for it.
  session.workspace.ScratchFolder = fuzz::Folder();
  int count = 0;
  NameList names;
  // A refused heading file ends the run quietly.
  if (!ReadHeadingFile(session, path, count, names)) return 0;
  fuzz::Require(WriteNamesFile(session, "Aggregation Error", "NAMES.SCR", count, names), "names read cannot be written");
  int again = 0;
  NameList reread;
  fuzz::Require(ReadHeadingFile(session, fuzz::Folder() + "NAMES.SCR", again, reread) && again == count,
                "written names do not read back");
  // Names are indexed from 1 to count, and each one must survive the write and reread unchanged.
  for (int k = 1; k <= count; ++k) fuzz::Require(reread(k) == names(k), "a name changed on the way");
  return 0;
}
