// Matrix files (.DAT and the scratch matrices) as pre-calibration and the tax margins read
// them.

#include "fuzz_support.h"
#include "model/benchmark_files.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("USE.DAT", data, size);
  NullUi ui;
  Session session(ui);
  int rows = 0, cols = 0;
  Matrix m;
  // A refused matrix file ends the run quietly.
  if (!ReadDataMatrix(session, path, rows, cols, m)) return 0;
  // Both loops start at 0 and include the counts, so row and column 0 are checked too; rows 2 and
  // cols 3 check 3 × 4 = 12 values.
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= cols; ++j) fuzz::Require(std::isfinite(m(i, j)), "a matrix value read is not finite");
  fuzz::Require(WriteDataMatrix(session, fuzz::Folder() + "OUT.DAT", rows, cols, m), "a matrix read cannot be written");
  int rows2 = 0, cols2 = 0;
  Matrix m2;
  // The reread fills fresh counts and a fresh matrix, then must match the first read in shape and
  // in every value.
  fuzz::Require(ReadDataMatrix(session, fuzz::Folder() + "OUT.DAT", rows2, cols2, m2) && rows2 == rows &&
                    cols2 == cols && m2 == m,
                "a written matrix does not read back the same");
  return 0;
}
